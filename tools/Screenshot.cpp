// SPDX-License-Identifier: MIT
// quadrivel_screenshot DATAFILE.qdv OUTPUT.png
// Starts the real main window (About box pressed away), loads the data file
// as Load Data does, plots it and saves a picture of the window. Messages are
// answered as a user would: OK, and No to the overlay question; an error
// message ends the run with status 1.

#include "app/Form8.h"
#include "app/QDV.h"
#include "files/FileCommands.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

class Answers : public qdv::ui::DialogSeam {
public:
    qdv::ui::Answer message(const QString& prompt, int style, const QString& title) override {
        if (style == qdv::ui::Critical) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
            failed = true;
        }
        return (style & 0xF) == qdv::ui::YesNo ? qdv::ui::Answer::No : qdv::ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return QString(); }
    void beep() override {}
    bool failed = false;
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: quadrivel_screenshot DATAFILE.qdv OUTPUT.png\n", stderr);
        return 2;
    }
    Answers answers;
    qdv::ui::setDialogSeam(&answers);

    qdv::Portfolio portfolio;
    qdv::app::QDV window(portfolio);
    // "&Okee Dokee" as soon as the About box is up.
    QTimer pressOk;
    QObject::connect(&pressOk, &QTimer::timeout, [&pressOk] {
        if (auto* box = qobject_cast<qdv::app::Form8*>(QApplication::activeModalWidget())) {
            if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("Befehl1"))) {
                pressOk.stop();
                ok->click();
            }
        }
    });
    pressOk.start(10);
    window.load();
    window.show();
    window.fileCommands()->loadFile(args[1]);
    window.plot();
    QApplication::processEvents();

    const bool saved = window.grab().save(args[2], "PNG");
    qdv::ui::setDialogSeam(nullptr);
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
    return answers.failed || !saved ? 1 : 0;
}
