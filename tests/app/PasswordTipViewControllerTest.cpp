/*
 * Shows the hint popup by itself, without the unlock screen, against a scratch defaults file. Each
 * test puts a value under the hint key and a different text into AppDelegate's memory, then opens
 * the popup below an unshown widget and reads its labels. The value in the defaults decides
 * whether the popup fills, the memory what it says. cleanup undoes both, as they are shared by the
 * whole process.
 */
#include "OffscreenTest.h"
#include "ScratchDefaults.h"

#include "AppDelegate.h"
#include "Controller/StatusView/PasswordTipViewController.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIInfo.h"

#include "Platform/UserDefaults.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QtTest>

namespace {

const QString kHintKey = QStringLiteral(ZOVO_BUNDLE_ID "Hint");

QLabel* line(PasswordTipViewController& tip, const char* name)
{
    return tip.findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

// The hint popup on its own: when it fills itself, and how its lines fit their room.
class PasswordTipViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_defaults.isValid());
        // The language is fixed because the width of the title, which has to fit at full size,
        // depends on its wording.
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    }

    void cleanup()
    {
        // onlyATextSaysAHintWasSaved leaves the defaults on its copied file, so the scratch file
        // is chosen again before the key is removed from it.
        Zovo::UserDefaults::useFile(m_defaults.path());
        (void)Zovo::UserDefaults::remove(kHintKey);
        AppDelegate::setGlobalHint(std::nullopt);
    }

    // Each line keeps the theme's size while its text fits its room (the title one line, the hint
    // two) and is set smaller when it doesn't; the hint's tooltip holds it whole.
    void linesShrinkToFit_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("shrinks");

        QTest::newRow("a short hint") << QStringLiteral("first cat") << false;
        QTest::newRow("twenty characters") << QStringLiteral("Katzenname der Oma!!") << false;
        QTest::newRow("a hint of many words")
            << QStringLiteral("the name of the cat that lived with grandmother in the house by the lake, "
                              "and the year she came to us")
            << true;
    }

    void linesShrinkToFit()
    {
        QFETCH(QString, hint);
        QFETCH(bool, shrinks);
        // Any text will do here: it only makes the popup fill itself, while the hint shown comes
        // from the next line.
        QVERIFY(Zovo::UserDefaults::setString(kHintKey, QStringLiteral("saved")));
        AppDelegate::setGlobalHint(hint);
        PasswordTipViewController tip;
        tip.showBelow(&m_anchor);

        // The size the theme asks for, against which both labels are measured.
        const double full = UIInfo::nsMyUI(QStringLiteral("hide_hint_font")).size;
        QCOMPARE(tip.title(), SettingInfo::valueOf(QStringLiteral("Password Tip")));
        QCOMPARE(line(tip, "tipTextField")->font().pointSizeF(), full);
        const double size = line(tip, "tipDescTextField")->font().pointSizeF();
        if (shrinks) {
            // A hint that doesn't fit must get smaller, but not below 9 points.
            QVERIFY2(size < full && size >= 9, qPrintable(QString::number(size)));
        } else {
            QCOMPARE(size, full);
        }
        QCOMPARE(tip.hint(), hint);
        QCOMPARE(line(tip, "tipDescTextField")->toolTip(), hint);
        tip.close();
    }

    // Only a text under the hint key says a hint was saved, also when the defaults are read
    // afresh, as after a restart.
    void onlyATextSaysAHintWasSaved_data()
    {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<bool>("filled");

        QTest::newRow("a text") << QVariant(QStringLiteral("old")) << true;
        // An empty text still counts as saved: what matters is the type of the value, not its
        // length.
        QTest::newRow("an empty text") << QVariant(QString()) << true;
        QTest::newRow("a list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}) << false;
        QTest::newRow("bytes") << QVariant(QByteArray("old")) << false;
    }

    void onlyATextSaysAHintWasSaved()
    {
        QFETCH(QVariant, saved);
        QFETCH(bool, filled);
        // Written with QSettings directly, since a list or bytes can't go through setString. The
        // temporary object is destroyed at the end of the line, which writes the file before it is
        // copied below.
        QSettings(m_defaults.path(), QSettings::IniFormat).setValue(kHintKey, saved);
        const QString restarted = m_defaults.path() + QStringLiteral(".restarted");
        // QFile::copy doesn't overwrite, so the copy from the row before has to go first.
        QFile::remove(restarted);
        QVERIFY(QFile::copy(m_defaults.path(), restarted));
        AppDelegate::setGlobalHint(QStringLiteral("my cat's name"));

        // The second round reads the copy, so the type of the value has to survive being written
        // to disk and read back.
        for (const QString& file : {m_defaults.path(), restarted}) {
            Zovo::UserDefaults::useFile(file);
            PasswordTipViewController tip;
            tip.showBelow(&m_anchor);
            QCOMPARE(tip.title(), filled ? SettingInfo::valueOf(QStringLiteral("Password Tip")) : QString());
            QCOMPARE(tip.hint(), filled ? QStringLiteral("my cat's name") : QString());
            tip.close();
        }
    }

private:
    ScratchDefaults m_defaults;
    // Only gives showBelow a widget to place the popup under.
    QWidget m_anchor;
};

QTEST_MAIN(PasswordTipViewControllerTest)
#include "PasswordTipViewControllerTest.moc"
