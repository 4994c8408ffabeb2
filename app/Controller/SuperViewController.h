#pragma once

#include <QString>
#include <QWidget>

class DestinationView;
class DestinationViewDelegate;
class QAbstractButton;
class QAbstractItemView;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeView;

// The base of the app's view controllers. Its view is the widget itself; viewDidLoad runs once
// before the view first shows (and again when a language change asks for it), and viewWillAppear /
// viewWillDisappear follow the showing and hiding the app causes, never the window system's
// (minimising and restoring a window leave a screen's fields alone). After viewDidLoad the
// controller follows language changes: changeLanguages runs resetView of a ChangeLanguage adopter,
// reloads the page shownPage() names, and reruns viewDidLoad when reloadsOnLanguageChange() says
// so. Also the shared styling of password field pairs, tips, separator lines, lists, search fields
// and drop targets. Thread-safety: main thread only.
class SuperViewController : public QWidget {
    Q_OBJECT

public:
    explicit SuperViewController(QWidget* parent = nullptr);

    // Runs viewDidLoad unless it has run.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    // Sets the view up: texts, looks, and the registration for language changes. A subclass
    // that overrides it calls this one if it is to follow language changes. Safe to run again:
    // the registration is made once.
    virtual void viewDidLoad();
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}

    // Runs on every language change once viewDidLoad has run.
    void changeLanguages();

    // Styling shared by the screens (texts come looked up already).
    static void setTip(QLabel* txt, const QString& str);
    static void setTextField(QLineEdit* textField, bool isHidden);
    static void setSecureTextField(QLineEdit* textField, bool isHidden);
    // "SecureText" while the characters show (status true), "Text" while they are hidden; the
    // button's accessible name says what a press does.
    static void setPasswordShow(QAbstractButton* btn, bool status);
    // Swaps which field of a pair shows, carrying the typed text across; isValue is the pair's
    // flag (true while the secure field shows). The field that goes hidden is emptied and what it
    // held wiped (PasscodeField), so the passcode is held once.
    static void changePasscode(QLineEdit* textField, QLineEdit* secureTextField, bool isValue);
    // The passcode of a pair: the text of the field its flag says is visible.
    static QString getTextString(bool status, const QLineEdit* text, const QLineEdit* secureText);
    static void setHorizontalLine(QFrame* line, const QString& color);
    // The list shows the theme gradient of color behind transparent rows.
    static void setTableView(QAbstractItemView* categoryTableView, const QString& color);
    static void setOutlineView(QTreeView* categoryTableView, const QString& color);
    static void setSearchTitle(QLineEdit* search);
    // The drop target takes files and folders, hands them to delegate, and accepts drags.
    static void setDestination(DestinationView* destinationView, DestinationViewDelegate* delegate);

protected:
    // The page whose viewDidLoad a language change reruns (the library window's shown page).
    virtual SuperViewController* shownPage() const { return nullptr; }
    // Whether a language change reruns this controller's viewDidLoad.
    virtual bool reloadsOnLanguageChange() const { return false; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_viewLoaded = false;
};
