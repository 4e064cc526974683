#pragma once

#include "results/framecapture.h"

#include <QDialog>

class FrameTimePlot;

// A frame-time capture read back ("Open frame-time log..."): what the file is and every run's
// figures by each definition, and its frame times plotted per run.
class CaptureDialog : public QDialog
{
    Q_OBJECT
public:
    CaptureDialog(const QString &path, const FrameCapture &capture, QWidget *parent = nullptr);

    QString figuresText() const { return figures; }
    FrameTimePlot *frameTimePlot() const { return plot; }

private:
    QString figures;
    FrameTimePlot *plot;
};
