// SPDX-License-Identifier: MIT
// What every dialog of the analysis chain shares: its names, caption and
// buttons, and what Esc does.

#include "entry/Form4.h"
#include "entry/Form9.h"
#include "entry/SBUs.h"
#include "entry/SliderRowsDialog.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qdv::flow {

using namespace entry;
using namespace output;
using namespace weighting;

namespace {

// The one Portfolio behind each Form3 that cases() makes. Being static, it outlives the dialogs,
// so the reference passed to their constructor stays valid through every test here.
Portfolio& record() {
    static Portfolio p;
    return p;
}

// One row of the table all three tests walk. make returns a new dialog that belongs to the caller,
// so each call must go straight into a unique_ptr.
struct DialogCase {
    const char* name;
    const char* caption;
    std::function<ui::FixedDialog*()> make;
    const char* defaultButton;
    const char* cancelButton; // nullptr: no cancel
    QStringList controls;     // object names that must be present
};

// Names of control arrays count from zero and take an underscore: names("Label3", 10) gives
// Label3_0 to Label3_9.
QStringList names(const char* base, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i);
    return list;
}

// Both ends are included and there is no underscore: numbered("Label", 6, 10) gives Label6 to
// Label10. A dialog whose numbering has a gap joins two ranges, as Form3 does around Bezeichnung5.
QStringList numbered(const char* base, int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("%1%2").arg(QLatin1String(base)).arg(i);
    return list;
}

// The lambdas delay construction: building the table creates no widget, and a test gets a fresh
// dialog with each make(), so nothing done to one dialog carries over to the next test.
std::vector<DialogCase> cases() {
    return {
        {"SBUs", "SBUs / BRANDS/ MARKETS", [] { return new SBUs; }, "Befehl1", nullptr,
         QStringList{"Label11"} + numbered("Label", 1, 10) + numbered("Text", 1, 10)},
        {"Form9",
         "Market Attractiveness",
         [] { return new Form9; },
         "Command1",
         nullptr,
         {"Label1", "Text1", "HScroll1"}},
        {"Form4", "Criteria Labels", [] { return new Form4; }, "Command1", nullptr,
         QStringList{"Label7"} + numbered("Label", 1, 5) + numbered("Text", 1, 5)},
        {"Form6", "Criteria values", [] { return new Form6; }, "Command2", "Command1",
         QStringList{"Label6", "Label4", "Label1", "Label5", "Label9", "Label7", "Label8"} +
             names("Label3", 10) + names("Label2", 10) + names("HScroll1", 10)},
        {"Form10", "Importance values", [] { return new Form10; }, "Command2", "Command1",
         QStringList{"Label6", "Label4", "Label9", "Label7", "Label8"} + names("Label3", 10) +
             names("Label2", 10) + names("HScroll1", 10)},
        {"Form11",
         "Weights of the Criteria",
         [] { return new Form11; },
         "Command1",
         nullptr,
         {"Command2"}},
        {"Form12", "Direct weight estimates", [] { return new Form12; }, "Command2", "Command1",
         QStringList{"Label1", "Label2", "Line1", "Label5", "Label6"} + names("Label4", 5) +
             names("Label3", 5) + names("HScroll1", 5)},
        {"Form1", "Criteria weights", [] { return new Form1({}); }, "Command2", "Command1",
         QStringList{"Label3", "Label4", "Label5", "Label12", "Frame2", "Label11", "Command3"} +
             numbered("Label", 6, 10) + names("Frame1", 10) + names("Option1", 10) +
             names("Label1", 10) + names("Option2", 10) + names("Label2", 10) +
             names("HScroll1", 10)},
        {"Form2", "Criteria Table", [] { return new Form2; }, "Command1", nullptr,
         QStringList{"Label12", "Label13", "Label16", "Label14", "Label15"} +
             numbered("Label", 1, 11)},
        {"Form3", "Results Table", [] { return new Form3(record()); }, "Command1", nullptr,
         numbered("Bezeichnung", 1, 4) + numbered("Bezeichnung", 6, 9)},
    };
}

TEST(AllDialogsTest, NamesCaptionsAndButtons) {
    for (const DialogCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // Taking ownership here deletes the dialog at the end of each round, also when an ASSERT
        // leaves the test early.
        std::unique_ptr<ui::FixedDialog> d(c.make());
        EXPECT_EQ(d->objectName(), QLatin1String(c.name));
        EXPECT_EQ(d->windowTitle(), QLatin1String(c.caption));
        const QStringList present = test::childNames(*d);
        // Only presence is checked. A control that is added to a dialog but not listed in its case
        // does not fail the test.
        for (const QString& control : c.controls)
            EXPECT_TRUE(present.contains(control)) << control.toStdString();
        // Exactly one default button, and it is the named one.
        int defaults = 0;
        // The name check inside the loop and the count after it work together: the first would
        // pass with no default button at all, the second with the wrong one.
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->isDefault()) {
                ++defaults;
                EXPECT_EQ(b->objectName(), QLatin1String(c.defaultButton));
            }
        }
        EXPECT_EQ(defaults, 1);
        // Screen readers name every input by the label beside it.
        for (QWidget* input : d->findChildren<QWidget*>()) {
            // The walk covers every descendant widget, and the two casts narrow it to scroll bars
            // and line edits.
            if (qobject_cast<QScrollBar*>(input) || qobject_cast<QLineEdit*>(input)) {
                EXPECT_FALSE(input->accessibleName().isEmpty())
                    << input->objectName().toStdString();
            }
        }
        if (c.cancelButton) {
            // ASSERT rather than EXPECT, because the next lines dereference the pointer. A failure
            // here ends the whole test, so the dialogs after this one are not looked at.
            ASSERT_TRUE(d->cancelButton());
            EXPECT_EQ(d->cancelButton()->objectName(), QLatin1String(c.cancelButton));
            EXPECT_EQ(d->cancelButton()->text(), QStringLiteral("&Cancel"));
        } else {
            EXPECT_EQ(d->cancelButton(), nullptr);
        }
        // Fixed size: the window manager cannot resize it.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
    }
}

TEST(AllDialogsTest, EscCancelsOnlyWhereThereIsACancelButton) {
    for (const DialogCase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ui::FixedDialog> d(c.make());
        // The dialog has to be shown and active first, or the key press below would have no focus
        // widget to go to.
        ASSERT_TRUE(test::showActive(*d));
        // The key goes where a user's would, to the focused control, and reaches the dialog only
        // if that control passes it on. The dialog itself is the fallback when nothing has the
        // focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.get(),
                        Qt::Key_Escape);
        // The checks follow both requests, so a dialog without a cancel button has to stay open
        // through Esc and through close().
        d->close(); // a close request likewise
        if (c.cancelButton) {
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(d->result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(d->isVisible());
        }
        // Dialogs that refused to close are still visible here; done() ends them without asking,
        // before the next one is shown.
        d->done(QDialog::Rejected);
    }
}

TEST(AllDialogsTest, SlidersHaveTheirRanges) {
    // small is the step of an arrow key or arrow button, large the page step, and count the number
    // of scroll bars in the whole dialog.
    struct Range {
        const char* dialog;
        int min, max, small, large, count;
    };
    // Only dialogs with sliders have a row. The others match nothing in the inner loop and are
    // never constructed in this test.
    const Range ranges[] = {
        {"Form9", 2, 5, 1, 1, 1},     {"Form6", 1, 5, 1, 1, 10}, {"Form10", 1, 100, 1, 1, 10},
        {"Form12", 0, 100, 5, 10, 5}, {"Form1", 1, 9, 1, 1, 10},
    };
    for (const DialogCase& c : cases()) {
        for (const Range& r : ranges) {
            // Wrapping both sides compares the characters; comparing the bare const char pointers
            // would compare addresses.
            if (QLatin1String(r.dialog) != QLatin1String(c.name))
                continue;
            SCOPED_TRACE(c.name);
            std::unique_ptr<ui::FixedDialog> d(c.make());
            const QList<QScrollBar*> bars = d->findChildren<QScrollBar*>();
            // The number is settled first, since the loop below would pass without checking
            // anything if no bar were found.
            ASSERT_EQ(bars.size(), r.count);
            for (QScrollBar* s : bars) {
                EXPECT_EQ(s->orientation(), Qt::Horizontal);
                EXPECT_EQ(s->minimum(), r.min);
                EXPECT_EQ(s->maximum(), r.max);
                // A newly made dialog has its sliders at the low end; stored values are not part
                // of this test.
                EXPECT_EQ(s->value(), r.min);
                EXPECT_EQ(s->singleStep(), r.small);
                EXPECT_EQ(s->pageStep(), r.large);
                EXPECT_TRUE(s->focusPolicy() & Qt::TabFocus);
            }
        }
    }
}

} // namespace
} // namespace qdv::flow
