#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/") + QStringLiteral(ZOVO_BUNDLE_ID);
    QTextStream(stdout) << "Tolvex support folder: " << QDir::toNativeSeparators(support) << Qt::endl;
    return 0;
}
