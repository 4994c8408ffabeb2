#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class PasswordTipViewController;
}

// The small popup that reminds the user of the passcode hint: a title line and the hint held in
// memory (AppDelegate::globalHint), which is also the hint line's tooltip. It fills itself only
// once a hint was ever saved, which it learns from the user defaults; until then it shows the
// form's own (empty) contents. The title has one line and the hint two; a text that needs more
// is set in a smaller font (down to 9 points), and the hint's tooltip holds it whole. A new one
// is made for each showing and deletes itself when it closes (a click elsewhere closes it). It
// does not follow language changes while shown.
// Thread-safety: main thread only.
class PasswordTipViewController : public QFrame {
    Q_OBJECT

public:
    // parent: the window the popup belongs to.
    explicit PasswordTipViewController(QWidget* parent = nullptr);
    ~PasswordTipViewController() override;

    // Fills the popup; runs each time it is about to show.
    void viewWillAppear();
    // Shows the popup centred under anchor.
    void showBelow(const QWidget* anchor);

    QString title() const;
    QString hint() const;

private:
    const std::unique_ptr<Ui::PasswordTipViewController> m_ui;
};
