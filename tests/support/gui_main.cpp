#include "support/Windows.h"

#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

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

} // namespace

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform (for example xcb under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftOpenWindows);
    return RUN_ALL_TESTS();
}
