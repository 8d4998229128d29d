#include "support/Windows.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fails a test that leaves a window on the screen, and takes the window away
// so that the next test starts with none. It runs once the test's fixture is
// gone, while its result is still open.
class LeftOpenWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        const QStringList left = qdv::test::endLeftOpenWindows();
        if (!left.isEmpty())
            ADD_FAILURE() << "windows left open: " << left.join(QStringLiteral(", ")).toStdString();
    }
};

// Gives every test a state folder of its own (XDG_STATE_HOME), so that the
// recovery copy of one test is never offered in another and none reaches
// the user's own state folder.
class FreshStateFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            ADD_FAILURE() << "no temporary state folder: " << m_folder->errorString().toStdString();
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_folder->path()));
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_folder.reset(); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform (for example xcb under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateFolder);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftOpenWindows);
    return RUN_ALL_TESTS();
}
