#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// The look the passcode screens share beyond the base controller's field pairs and tips: the
// screen's background, the logo and product name at the top, and their buttons.
// Thread-safety: main thread only.
class PasscodeScreen {
public:
    PasscodeScreen() = delete;

    // The passcode screens' background colour behind the whole view.
    static void setBackground(QWidget* view);
    // The logo image and the product name beside it.
    static void setTitle(QLabel* title, QLabel* logo);
    // A square button filled with the button colour that shows only an image; name is what it
    // says to a screen reader and as a tooltip.
    static void setImageButton(QAbstractButton* button, const QString& image, const QString& name);
    // A button framed in the button colour with round ends, titled.
    static void setFramedButton(QAbstractButton* button, const QString& title);
    // A titled button without a frame: a light fill of the button colour, square.
    static void setPlainButton(QAbstractButton* button, const QString& title);
    // Makes button the screen's default: Return (or Enter) presses it whatever control of the
    // screen has the focus, as a dialog's default button; Space still presses a focused button.
    static void setDefaultButton(QWidget* screen, QAbstractButton* button);
    // A borderless button whose title reads like a link.
    static void setLinkButton(QAbstractButton* button, const QString& title);
    // The user default that says the user keeps a copy in the keyring.
    static inline const QString storedInKeychainKey = QStringLiteral("isStoredInKeychain");

    // The alert titled "Error" with the text of a string key.
    static void alertError(const QString& textKey);
    // The keyring choice: the box, its words beside it (a click on them toggles the box, as a
    // check box's own label would) and the warning line under them.
    static void setKeychainChoice(QAbstractButton* box, QLabel* words, QLabel* riskTip);
};
