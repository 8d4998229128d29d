// SPDX-License-Identifier: MIT
// The window of several unsaved analyses: what it lists, and restoring one,
// discarding some or keeping all, by keyboard alone.

#include "app/RecoveryDialog.h"
#include "support/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace qdv::app {
namespace {

using Entry = RecoveryDialog::Entry;

// Fixed in UTC, so the instants are the same whatever time zone the test machine is in.
QDateTime at(int hour) {
    return QDateTime(QDate(2024, 5, 1), QTime(hour, 0), Qt::UTC);
}

// Given newest first, at 11, 10 and 9 o'clock. The numbers in a choice's restore and discard are
// positions in this vector, so its order matters to the tests below. The middle name carries a tag
// and an ampersand to show that neither is interpreted.
const std::vector<Entry> Three = {
    {QStringLiteral("Newest Ltd"), 4, at(11)},
    {QStringLiteral("<b>Middle</b> & Co"), 10, at(10)},
    {QStringLiteral("Oldest GmbH"), 1, at(9)},
};

// Joins the three columns of each row with a bar, so one comparison covers the text and the order
// of the whole list.
QStringList rows(const QTreeWidget* list) {
    QStringList all;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list->topLevelItem(r);
        all << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return all;
}

// Looks the button up by object name, not by its label; null if there is none.
QPushButton* button(RecoveryDialog& d, const char* name) {
    return d.findChild<QPushButton*>(QLatin1String(name));
}

// Alt and the button's letter; the button is pressed once its press is
// drawn.
void alt(RecoveryDialog& d, Qt::Key key, const char* name) {
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    QPushButton* b = button(d, name);
    ASSERT_TRUE(b) << name;
    // The spy has to be connected before the key is sent, or a click made at once would be missed.
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QTest::keyClick(&d, key, Qt::AltModifier);
    // The count comes first because wait() only notices a further signal: after an immediate click
    // it would sit out the 2 seconds and fail.
    EXPECT_TRUE(clicked.count() > 0 || clicked.wait(2000)) << name;
}

TEST(RecoveryDialog, ListsEachCopyWithItsCompanySbusAndTimeNewestFirst) {
    RecoveryDialog d(Three);
    ASSERT_TRUE(test::showActive(d));
    const auto shown = [](const QDateTime& when) {
        return QLocale::system().toString(when.toLocalTime(), QLocale::ShortFormat);
    };
    // The company as the text it is, markup and all.
    EXPECT_EQ(rows(d.list()), (QStringList{QStringLiteral("Newest Ltd|4|") + shown(at(11)),
                                           QStringLiteral("<b>Middle</b> & Co|10|") + shown(at(10)),
                                           QStringLiteral("Oldest GmbH|1|") + shown(at(9))}));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Unsaved analyses"));
    EXPECT_EQ(QApplication::focusWidget(), d.list());
    EXPECT_EQ(d.list()->currentItem(), d.list()->topLevelItem(0));
    // One letter for each thing to do, each its own.
    QStringList letters;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QPushButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        // An ampersand before a character marks its Alt letter, so "&Restore" would give R; a
        // doubled one is a literal ampersand and is skipped.
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != u'&')
            letters << text.mid(amp + 1, 1).toUpper();
    }
    // Sorting makes the order of the child widgets irrelevant, while a letter used twice still
    // stays in twice and fails the comparison.
    letters.sort();
    EXPECT_EQ(letters, (QStringList{"A", "D", "K", "R"}));
    // It is the user's to size.
    EXPECT_NE(d.minimumSize(), d.maximumSize());
    d.reject();
}

TEST(RecoveryDialog, RestoresTheOneChosenByKeyboard) {
    RecoveryDialog d(Three);
    ASSERT_TRUE(test::showActive(d));
    // From the first row, Down goes to row 1, which Return then restores.
    QTest::keyClick(d.list(), Qt::Key_Down);
    QTest::keyClick(d.list(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.choice().restore, 1);
    EXPECT_TRUE(d.choice().discard.empty());
}

TEST(RecoveryDialog, DiscardsTheChosenOnesThenRestoresOrKeepsTheRest) {
    const struct {
        const char* name;
        Qt::Key end; // after discarding the first two
        const char* button;
        QDialog::DialogCode result;
        // The position in Three, not the row: once the first two are discarded, the oldest copy is
        // in row 0 but is still 2. With nothing to restore it is -1.
        int restore;
    } cases[] = {
        {"then Restore", Qt::Key_R, "Restore", QDialog::Accepted, 2},
        {"then Keep All for Later", Qt::Key_K, "Keep", QDialog::Rejected, -1},
        {"then Esc", Qt::Key_Escape, nullptr, QDialog::Rejected, -1},
    };
    for (const auto& c : cases) {
        RecoveryDialog d(Three);
        ASSERT_TRUE(test::showActive(d)) << c.name;
        // Two chosen: nothing to restore among them.
        QTest::keyClick(d.list(), Qt::Key_Down, Qt::ShiftModifier);
        // Shift+Down extended the selection from row 0 to rows 0 and 1, and only a single copy can
        // be restored.
        EXPECT_FALSE(button(d, "Restore")->isEnabled()) << c.name;
        EXPECT_TRUE(button(d, "Discard")->isEnabled()) << c.name;
        alt(d, Qt::Key_D, "Discard");
        EXPECT_TRUE(d.isVisible()) << c.name;
        // An ASSERT, since the lines below dereference the remaining row.
        ASSERT_EQ(d.list()->topLevelItemCount(), 1) << c.name;
        EXPECT_TRUE(d.list()->topLevelItem(0)->text(0).startsWith(QStringLiteral("Oldest")));
        EXPECT_EQ(QApplication::focusWidget(), d.list()) << c.name;
        // Selected explicitly, so Restore has its one row whatever the list selects after a
        // removal.
        d.list()->topLevelItem(0)->setSelected(true);
        if (c.button)
            alt(d, c.end, c.button);
        else
            QTest::keyClick(d.list(), c.end);
        EXPECT_FALSE(d.isVisible()) << c.name;
        EXPECT_EQ(d.result(), c.result) << c.name;
        EXPECT_EQ(d.choice().restore, c.restore) << c.name;
        // The discards stand even when the dialog ends as Rejected, so a caller has to read them
        // whatever the result.
        EXPECT_EQ(d.choice().discard, (std::vector<int>{0, 1})) << c.name;
    }
}

TEST(RecoveryDialog, DiscardingEveryCopyEndsIt) {
    RecoveryDialog d(Three);
    ASSERT_TRUE(test::showActive(d));
    d.list()->selectAll();
    alt(d, Qt::Key_D, "Discard");
    // With no row left the dialog closes by itself, unlike above, where one copy remained and it
    // stayed open.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.choice().restore, -1);
    EXPECT_EQ(d.choice().discard, (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace qdv::app
