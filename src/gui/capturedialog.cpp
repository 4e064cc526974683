#include "capturedialog.h"

#include "frametimeplot.h"
#include "results/capturefigures.h"
#include "results/capturereport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CaptureDialog::CaptureDialog(const QString &path, const FrameCapture &capture, QWidget *parent)
    : QDialog(parent), figures(captureSummary(QDir::toNativeSeparators(path), capture))
{
    setWindowTitle(tr("Frame-time log: %1").arg(QFileInfo(path).fileName()));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QPlainTextEdit(figures, this);
    text->setObjectName(QStringLiteral("captureFigures"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 12);
    layout->addWidget(text);
    plot = new FrameTimePlot({{QFileInfo(path).fileName(), presentsOf(capture), false}}, this);
    layout->addWidget(plot, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 640);
}
