// SPDX-License-Identifier: MIT
#include "support/Windows.h"
#include "ui/ProgramEnd.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <vector>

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

// A headless compositor has no seat, so it never activates a window, and
// Qt knows no focus widget. On Wayland the tests do what a desktop's
// compositor does: a window shown becomes the active one, and when it goes
// the one shown before it is active again.
class ActivateShownWindows : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) ||
            !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog))
            return false;
        std::erase_if(m_shown, [w](const QPointer<QWidget>& s) { return !s || s == w; });
        if (event->type() == QEvent::Show)
            m_shown.emplace_back(w);
        QTimer::singleShot(0, this, [this] {
            std::erase_if(m_shown,
                          [](const QPointer<QWidget>& s) { return !s || !s->isVisible(); });
            if (!m_shown.empty())
                QApplication::setActiveWindow(m_shown.back());
        });
        return false;
    }

private:
    std::vector<QPointer<QWidget>> m_shown;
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
    ActivateShownWindows activator;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        app.installEventFilter(&activator);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateFolder);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftOpenWindows);
    return qdv::ui::endProgram(RUN_ALL_TESTS());
}
