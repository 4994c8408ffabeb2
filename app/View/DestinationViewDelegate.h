#pragma once

#include <QList>
#include <QUrl>

// The receiver of what a drop target collects: local file and folder URLs, never an empty list.
// Thread-safety: called on the main thread.
class DestinationViewDelegate {
public:
    virtual ~DestinationViewDelegate() = default;
    virtual void processURL(const QList<QUrl>& urls) = 0;

protected:
    DestinationViewDelegate() = default;
    DestinationViewDelegate(const DestinationViewDelegate&) = default;
    DestinationViewDelegate& operator=(const DestinationViewDelegate&) = default;
};
