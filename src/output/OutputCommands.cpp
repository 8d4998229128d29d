#include "output/OutputCommands.h"

#include "app/QDV.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "output/Form7.h"
#include "output/PlotPalette.h"
#include "output/PlotRules.h"
#include "output/PlotSurface.h"
#include "output/Printout.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QSvgGenerator>

namespace qdv {

namespace {

QString chooseWithDialog(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& name) {
    QFileDialog dialog(parent, caption, QDir::currentPath(), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    dialog.selectFile(name);
    // A name typed without extension gets the one of the chosen file type.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& selected) {
            const int star = int(selected.indexOf(QLatin1String("*.")));
            if (star >= 0)
                dialog.setDefaultSuffix(selected.mid(star + 2).section(QLatin1Char(')'), 0, 0));
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<QPrinter> systemDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

} // namespace

OutputCommands::OutputCommands(Portfolio& portfolio, QDV& window)
    : QObject(&window), m_portfolio(portfolio), m_window(window) {
    m_chooseFile = [this](const QString& caption, const QString& filter, const QString& name) {
        return chooseWithDialog(&m_window, caption, filter, name);
    };
    m_printer = systemDefaultPrinter;
}

OutputCommands::~OutputCommands() = default;

Form7* OutputCommands::legend() {
    if (!m_legend)
        m_legend = new Form7(&m_window);
    return m_legend;
}

bool OutputCommands::hasLegend() const {
    return !m_legend.isNull();
}

void OutputCommands::plot() {
    Portfolio& p = m_portfolio;
    PlotSurface& surface = *m_window.surface();

    PlotCopies copies = copyForPlot(p);

    const ui::Answer answer =
        ui::messageBox(QStringLiteral("Graphics overlay ?"), ui::YesNo, QStringLiteral("Question"));
    if (p.OverlayCount > 0 && answer == ui::Answer::No) {
        surface.clear();
        p.OverlayCount = 0;
    }

    Form7* form = legend();
    for (const auto& [row, text] : legendWrites(p.OverlayCount, p.CompanyDest))
        form->setRowText(row, text);

    p.OverlayCount = qint16(adjustColourIndex(p.OverlayCount));

    const double w = m_window.outerWidthTwips();
    const double h = m_window.outerHeightTwips();
    surface.drawCross(w, h);

    auto fail = [&surface] {
        surface.setForeground(Qt::black);
        ui::beep();
        ui::messageBox(QStringLiteral("Plotting error."), ui::Critical, QStringLiteral("Error!"));
    };

    if (!normaliseImportance(copies)) {
        fail();
        return;
    }

    // The axis range is fixed at 0..1 for both scores.
    const QString pattern = QStringLiteral("##,##0.00");
    const struct {
        int label;
        double value;
    } axis[] = {{3, 1.0}, {6, 0.0}, {4, 1.0}, {5, 0.0}};
    for (const auto& a : axis) {
        if (QLabel* label = m_window.surfaceLabel(a.label)) {
            label->setText(format(a.value, pattern));
            label->adjustSize();
        }
    }

    for (int i = 1; i <= copies.count; ++i) {
        const std::optional<Bubble> bubble = bubbleFor(copies, i, w, h);
        if (!bubble) {
            fail();
            return;
        }
        surface.setForeground(paletteColour(p.OverlayCount));
        surface.circle(bubble->x, bubble->y, bubble->radius);
        surface.point(bubble->x, bubble->y);
        surface.text(bubble->x, bubble->y, copies.labels(i));
        surface.setForeground(paletteColour(0));
    }

    p.OverlayCount = qint16(p.OverlayCount + 1);
}

void OutputCommands::showLegend() {
    legend()->exec();
}

void OutputCommands::paintPlotArea(QPainter& painter) const {
    QWidget* area = m_window.plotArea();
    const QRect bounds(QPoint(0, 0), area->size());
    painter.save();
    painter.setClipRect(bounds);
    painter.fillRect(bounds, area->palette().color(QPalette::Window));

    const PlotSurface* surface = m_window.surface();
    painter.save();
    painter.translate(surface->pos());
    surface->drawing().paint(painter);
    painter.restore();

    // The marks and axis labels above the drawing, as the window shows them.
    const auto labels = area->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels) {
        if (label->isHidden())
            continue;
        const QPixmap pixmap = label->pixmap();
        if (!pixmap.isNull()) {
            painter.drawPixmap(label->geometry(), pixmap);
        } else {
            painter.setFont(PlotDrawing::pixelFont(label->font()));
            painter.setPen(label->palette().color(QPalette::WindowText));
            painter.drawText(label->geometry(), int(label->alignment()), label->text());
        }
    }
    painter.restore();
}

PrintImage OutputCommands::plotAreaPicture() const {
    // The client area's geometry as laid out, also before the first show.
    if (QLayout* layout = m_window.layout())
        layout->activate();
    return PrintImage{QSizeF(m_window.plotArea()->size()),
                      [this](QPainter& painter) { paintPlotArea(painter); }};
}

bool OutputCommands::writeChart(const QString& path) const {
    const QString kind = QFileInfo(path).suffix().toLower();
    const QSize size = plotAreaPicture().size.toSize();
    QSaveFile file(path);
    if (kind == QLatin1String("png")) {
        const qreal ratio = m_window.surface()->devicePixelRatioF();
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintPlotArea(painter);
        }
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
            return false;
    } else if (kind == QLatin1String("svg")) {
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(96);
        generator.setTitle(m_window.windowTitle());
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        paintPlotArea(painter);
        if (!painter.end())
            return false;
    } else if (kind == QLatin1String("pdf")) {
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QPdfWriter writer(&file);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(m_window.windowTitle());
        writer.setCreator(QStringLiteral("Quadrivel"));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        paintPlotArea(painter);
        if (!painter.end())
            return false;
    } else {
        return false;
    }
    return file.commit();
}

void OutputCommands::exportPlot() {
    QString path =
        m_chooseFile(QStringLiteral("Export Plot"),
                     QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"),
                     QStringLiteral("plot.png"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    const QString kind = QFileInfo(path).suffix().toLower();
    if (kind != QLatin1String("png") && kind != QLatin1String("svg") &&
        kind != QLatin1String("pdf")) {
        ui::messageBox(QStringLiteral("Please choose a file name ending in .png, .svg or .pdf."),
                       ui::Exclamation, QStringLiteral("Export Plot"));
        return;
    }
    if (!writeChart(path)) {
        ui::beep();
        ui::messageBox(QStringLiteral("Error writing the file!"), ui::Critical,
                       QStringLiteral("Error!"));
    }
}

bool OutputCommands::printOn(QPrinter& printer, const std::function<bool(PrintTarget&)>& document) {
    PainterPrintTarget target(printer);
    if (!target.begin())
        return false;
    const bool done = document(target);
    return done && printer.printerState() != QPrinter::Error &&
           printer.printerState() != QPrinter::Aborted;
}

void OutputCommands::print(const std::function<bool(PrintTarget&)>& document, const QString& name) {
    const QString crlf = m_portfolio.CrLf.isEmpty() ? QStringLiteral("\r\n") : m_portfolio.CrLf;
    QString problem;
    if (std::unique_ptr<QPrinter> printer = m_printer ? m_printer() : nullptr) {
        printer->setDocName(name);
        if (printOn(*printer, document))
            return;
        problem = QStringLiteral("The printout could not be sent to the printer.");
    } else {
        problem = QStringLiteral("No printer is available.");
    }
    ui::beep();
    if (ui::messageBox(problem + crlf + QStringLiteral("Save the printout as a PDF file instead?"),
                       ui::YesNo | ui::Exclamation, QStringLiteral("Print")) != ui::Answer::Yes)
        return;
    QString path =
        m_chooseFile(QStringLiteral("Save Printout as PDF"), QStringLiteral("PDF document (*.pdf)"),
                     name + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setDocName(name);
    pdf.setCreator(QStringLiteral("Quadrivel"));
    if (!printOn(pdf, document)) {
        ui::beep();
        ui::messageBox(QStringLiteral("Error writing the PDF file!"), ui::Critical,
                       QStringLiteral("Error!"));
    }
}

void OutputCommands::printResults() {
    print([this](PrintTarget& target) { return printData(m_portfolio, target); },
          QStringLiteral("Data Printout"));
}

void OutputCommands::printPlot() {
    const PrintImage picture = plotAreaPicture();
    print([this,
           &picture](PrintTarget& target) { return qdv::printPlot(m_portfolio, picture, target); },
          QStringLiteral("Plot Printout"));
}

} // namespace qdv
