// SPDX-License-Identifier: MIT
// The toolkit's open dialog as "&Add..." of the compare window shows it:
// several existing files at once, the pattern, the folder it starts in, and
// Cancel.

#include "ui/OpenFilesDialog.h"
#include "support/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qdv::ui {
namespace {

// Runs the open dialog under a ModalDriver, which has to be armed before the blocking call. The
// handler notes the folder, filters and file mode, enters two names and accepts; the test then
// compares the notes and the paths returned. The files are created first because the ExistingFiles
// mode accepts only names that exist. A second test rejects the dialog and expects an empty list.
TEST(OpenFilesDialog, ChoosesSeveralFilesOfThePatternFromTheFolderGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"2023.qdv", "2024.qdv", "notes.txt"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString folder;
    QStringList filters;
    bool several = false;
    test::ModalDriver driver;
    driver.expect<QFileDialog>([&](QFileDialog* dialog) {
        // Both sides of the comparison are made canonical, since the temporary folder may be
        // reached through a symbolic link.
        folder = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
        filters = dialog->nameFilters();
        several = dialog->fileMode() == QFileDialog::ExistingFiles;
        // Typed into the name box as a user types several names.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("\"2024.qdv\" \"2023.qdv\""));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    driver.arm();
    const QStringList chosen =
        ui::chooseOpenFiles(nullptr, QStringLiteral("Add Analyses"),
                            QStringLiteral("QDV data files (*.qdv)"), dir.path());
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(folder, QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(filters, QStringList{QStringLiteral("QDV data files (*.qdv)")});
    EXPECT_TRUE(several);
    QStringList names;
    for (const QString& path : chosen)
        names << QFileInfo(path).fileName();
    // Sorted because the order of the chosen files is not part of this check.
    names.sort();
    EXPECT_EQ(names, (QStringList{"2023.qdv", "2024.qdv"}));
}

TEST(OpenFilesDialog, EveryNameChosenComesBackEvenWhatIsNoFile) {
    // A FIFO, a link in a loop and a device are no files to read, but the
    // user chose them: the caller is to say so of each.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"2023.qdv", "2024.qdv"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.qdv"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop.qdv")),
                            dir.filePath(QStringLiteral("loop.qdv"))));
    const struct {
        const char* typed;
        QStringList chosen;
    } cases[] = {
        {"\"2024.qdv\" \"pipe.qdv\" \"2023.qdv\"", {"2024.qdv", "pipe.qdv", "2023.qdv"}},
        {"\"2024.qdv\" \"loop.qdv\" \"2023.qdv\"", {"2024.qdv", "loop.qdv", "2023.qdv"}},
        {"pipe.qdv", {"pipe.qdv"}},
    };
    for (const auto& c : cases) {
        bool listed = false;
        test::ModalDriver driver;
        driver.expect<QFileDialog>([&](QFileDialog* dialog) {
            // Chosen once the folder is listed, as a user sees it: its four
            // entries, the FIFO and the loop among them.
            if (auto* model = dialog->findChild<QFileSystemModel*>()) {
                listed = QTest::qWaitFor(
                    [&] { return model->rowCount(model->index(dir.path())) == 4; }, 5000);
            }
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QLatin1String(c.typed));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        driver.arm();
        const QStringList chosen =
            ui::chooseOpenFiles(nullptr, QStringLiteral("Add Analyses"),
                                QStringLiteral("QDV data files (*.qdv)"), dir.path());
        EXPECT_TRUE(driver.done()) << c.typed;
        EXPECT_TRUE(driver.failures().isEmpty()) << c.typed << ": " << driver.report();
        EXPECT_TRUE(listed) << c.typed;
        QStringList names;
        for (const QString& path : chosen)
            names << QFileInfo(path).fileName();
        EXPECT_EQ(names, c.chosen) << c.typed;
    }
}

TEST(OpenFilesDialog, CancelChoosesNothing) {
    test::ModalDriver driver;
    driver.expect<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    driver.arm();
    EXPECT_TRUE(ui::chooseOpenFiles(nullptr, QStringLiteral("Add Analyses"),
                                    QStringLiteral("QDV data files (*.qdv)"))
                    .isEmpty());
    EXPECT_TRUE(driver.done());
}

} // namespace
} // namespace qdv::ui
