/*
 * m_running guards both the override cursor and the button, so each cursor pushed by begin() is
 * popped exactly once, by end() or at the latest by the destructor.
 */
#include "Controller/PasscodeWork.h"

#include <QAbstractButton>
#include <QGuiApplication>

PasscodeWork::PasscodeWork(QAbstractButton* confirm, QObject* parent) : QObject(parent), m_confirm(confirm) {}

PasscodeWork::~PasscodeWork()
{
    end();
}

bool PasscodeWork::begin()
{
    if (m_running)
        return false;
    m_running = true;
    if (m_confirm)
        m_confirm->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    return true;
}

void PasscodeWork::end()
{
    if (!m_running)
        return;
    m_running = false;
    QGuiApplication::restoreOverrideCursor();
    // The button may have been deleted first; the QPointer is null then.
    if (m_confirm)
        m_confirm->setEnabled(true);
}
