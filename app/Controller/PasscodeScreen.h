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
    // A borderless button whose title reads like a link.
    static void setLinkButton(QAbstractButton* button, const QString& title);
};
