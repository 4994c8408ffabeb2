#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// The look of a control with an on, off and mixed state (check box, switch): one bundled image per
// state. Button widgets and list rows both draw and click through it, so a row's check box looks
// and behaves like a check box button. Thread-safety: main thread only (it draws images).
class StatePicture {
public:
    enum State : int { Mixed = -1, Off = 0, On = 1 };

    QString onImage;
    QString offImage;
    QString mixedImage;

    // "On", "Off", "Mix".
    static StatePicture checkBox();
    // "SwiftOn", "SwiftOff"; mixed looks like off.
    static StatePicture switchButton();

    // The image of a state; none for a value that is no state.
    std::optional<QString> imageFor(int state) const;
    // The size the pictures are drawn at.
    QSize size() const;
    // The state's image centred in rect at its own size (smaller when rect is); nothing for a
    // value that is no state.
    void paint(QPainter* painter, const QRect& rect, int state, bool enabled = true) const;
    static void paintImage(QPainter* painter, const QRect& rect, const QString& image, bool enabled = true);

    // The state a click leads to: on turns off, off and mixed turn on; a click never makes mixed.
    static int nextState(int state);
};
