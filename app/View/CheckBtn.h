#pragma once

#include "View/HideBtn.h"
#include "View/StatePicture.h"

// A check box drawn with one image per state (on "On", off "Off", mixed "Mix"). Setting the state
// from code changes the picture too. Thread-safety: main thread only.
class CheckBtn : public HideBtn {
    Q_OBJECT

public:
    explicit CheckBtn(QWidget* parent = nullptr);

    QString onStateImage() const { return m_pictures.onImage; }
    void setOnStateImage(const QString& name);
    QString offStateImage() const { return m_pictures.offImage; }
    void setOffStateImage(const QString& name);
    QString mixedStateImage() const { return m_pictures.mixedImage; }
    void setMixedStateImage(const QString& name);

    // Shows the image of the current state; a value that is no state keeps the image shown.
    void updateStatePicture();
    // The name of the image shown now.
    QString picture() const { return m_picture; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    CheckBtn(const StatePicture& pictures, QWidget* parent);

    void stateDidChange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    StatePicture m_pictures;
    QString m_picture;
};
