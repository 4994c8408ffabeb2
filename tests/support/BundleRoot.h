#pragma once

#include "Platform/Bundle.h"

#include <QString>

// Points the bundle at a folder for the life of a test (by default the app's resources in
// the source tree), then puts the previous root back.
class BundleRoot {
public:
#ifdef TOLVEX_RESOURCES_DIR
    BundleRoot() : BundleRoot(QStringLiteral(TOLVEX_RESOURCES_DIR)) {}
#endif
    explicit BundleRoot(const QString& root) : m_previous(Zovo::Bundle::root()) { Zovo::Bundle::setRoot(root); }
    ~BundleRoot() { Zovo::Bundle::setRoot(m_previous); }
    BundleRoot(const BundleRoot&) = delete;
    BundleRoot& operator=(const BundleRoot&) = delete;

private:
    const QString m_previous;
};
