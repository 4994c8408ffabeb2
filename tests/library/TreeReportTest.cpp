/*
 * Builds a message from a head key, a root folder and a list of entries, parses it again with
 * TreeReport::read and compares the two. A path below the root comes back relative to it, any
 * other path comes back whole.
 */
#include "Service/MessageKey.h"
#include "Service/TreeReport.h"

#include <gtest/gtest.h>

using namespace Zovo;
using Reason = TreeReport::Reason;
using Entries = QList<TreeReport::Entry>;

// Every item on a line of its own, whatever its name holds, and nothing else taken for a report.
TEST(TreeReportTest, NamesEachItemWithWhyAndReadsBackAnyName)
{
    const Entries entries = {{Reason::Changed, "/r/a.log"},
                             {Reason::Linked, "/r/s/line\nbreak"},
                             {Reason::Unreadable, "/r/back\\slash\\n\tand tab"},
                             {Reason::TooDeep, "/elsewhere/x"}};
    const QString message = TreeReport::message(MessageKey::treeHiddenInPart, "/r", entries);
    // Four newlines for four entries: the head line ends in one and the last item has none after
    // it. The newline inside the second path must therefore be written in an escaped form, or the
    // count would be 5.
    EXPECT_EQ(message.count('\n'), 4);
    const std::optional<TreeReport::Report> report = TreeReport::read(message);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->head, MessageKey::treeHiddenInPart);
    EXPECT_EQ(report->entries, (Entries{{Reason::Changed, "a.log"},
                                        {Reason::Linked, "s/line\nbreak"},
                                        {Reason::Unreadable, "back\\slash\\n\tand tab"},
                                        {Reason::TooDeep, "/elsewhere/x"}}));

    // Refused in turn: empty text, another message, a head without items, an item without a tab,
    // an unknown reason, a lone backslash at the end, and a backslash before a letter that is no
    // escape.
    for (const char* other : {"", "delete origan file fail", "folder hidden in part", "folder not hidden\nno tab",
                              "folder hidden in part\nstayed: unknown\tx", "folder not hidden\nstayed: unreadable\ta\\",
                              "folder not hidden\nstayed: unreadable\ta\\t"})
        EXPECT_FALSE(TreeReport::read(QString::fromUtf8(other))) << other;
}
