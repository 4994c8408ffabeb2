/*
 * Turns the state message of a table into the alert that blocks an action on it. The empty string
 * carries the "no problem" answer through messageOf(), text() and refuse(), so a usable table
 * shows nothing.
 */
#include "Utils/ListProblem.h"

#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/UIUtil.h"

#include "Model/HideTable.h"

#include <QDir>

QString ListProblem::messageOf(const Zovo::HideTable* table)
{
    return table ? table->stateMessage() : QString();
}

QString ListProblem::text(const QString& message)
{
    if (message.isEmpty())
        return {};
    // Four paragraphs parted by blank lines; only the third has a placeholder, filled with the
    // folder's path.
    return QStringList{
        SettingInfo::valueOf(message),
        SettingInfo::valueOf(QStringLiteral("List unusable")),
        SettingInfo::valueOf(QStringLiteral("Data folder")).arg(QDir::toNativeSeparators(SupportFolder::path())),
        SettingInfo::valueOf(QStringLiteral("List unusable help")),
    }.join(QStringLiteral("\n\n"));
}

// A null table gives false too, so a caller can't take false as proof that there is a table.
bool ListProblem::refuse(const std::shared_ptr<Zovo::HideTable>& table)
{
    const QString shown = text(messageOf(table.get()));
    if (shown.isEmpty())
        return false;
    UIUtil::dialogAlert(QStringLiteral("Error"), shown);
    return true;
}
