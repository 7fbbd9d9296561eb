// The program's printer and its set-up dialog.
#include "shell/ImpresoraPrograma.h"

#include "base/Avisos.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <memory>

namespace {
QString g_elegida;

bool Existe(const QString& Nombre) { return QPrinterInfo::availablePrinterNames().contains(Nombre); }
}  // namespace

QString Nombre_Impresora_Programa() {
    if (!g_elegida.isEmpty() && Existe(g_elegida)) return g_elegida;
    return QPrinterInfo::defaultPrinterName();
}

void Fijar_Impresora_Programa(const QString& Nombre) { g_elegida = Nombre; }

void Preparar_Impresora_Programa(QPrinter& Impresora) {
    if (g_elegida.isEmpty() || !Existe(g_elegida)) return;
    if (Impresora.outputFormat() != QPrinter::NativeFormat) return;
    Impresora.setPrinterName(g_elegida);
}

QPrintDialog* Crear_Dialogo_Configurar_Impresora(QPrinter& Impresora, QWidget* Padre) {
    auto* d = new QPrintDialog(&Impresora, Padre);
    d->setObjectName(QStringLiteral("PrinterSetupDialog"));
    d->setWindowTitle(QStringLiteral("Printer setup"));
    // A set-up prints nothing: no page range, selection, copies or file of a print job.
    d->setOptions(QAbstractPrintDialog::PrintDialogOptions());
    // Its button sets the printer up; it does not print. The print job's options (pages,
    // copies, collation) are no part of a set-up: their button goes; the printer's own
    // properties (paper, orientation) stay.
    if (auto* botones = d->findChild<QDialogButtonBox*>())
        if (QAbstractButton* ok = botones->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Options"))) b->hide();
    return d;
}

bool Configurar_Impresora(QWidget* Padre) {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Avisar(QString(), QStringLiteral("There is no printer installed."), taAdvertencia);
        return false;
    }
    QPrinter impresora(QPrinter::HighResolution);
    Preparar_Impresora_Programa(impresora);
    std::unique_ptr<QPrintDialog> d(Crear_Dialogo_Configurar_Impresora(impresora, Padre));
    if (d->exec() != QDialog::Accepted) return false;
    Fijar_Impresora_Programa(impresora.outputFormat() == QPrinter::NativeFormat ? impresora.printerName() : QString());
    return true;
}
