// Compaction and repair of every table of the open database.
#include "shell/ReindexarBD.h"

#include "shell/Progreso.h"

#include "data/MantenimientoBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/UtilFicheros.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEstilo.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Builds and drives a modal window that rewrites the tables of the open database, either
// compacting or repairing them. Each of the two entry calls runs its own Preparar method first,
// which sets the texts, the help context and fModo, and then exec; while fModo is mrNinguno the
// accept button does nothing. A click asks for confirmation, closes the data through
// tDatosCerrados, hands the *.dat mask and the progress bar to the table routine, lets the data
// open again, and only then reports success and closes the window.
TFormReindexarBD::TFormReindexarBD(QWidget* Padre) : tFormTrabajoDatos(Padre) {
    setObjectName(QStringLiteral("FormReindexarBD"));
    setWindowTitle(QStringLiteral("Reindexar nbnb ..."));
    auto* raiz = new QVBoxLayout(this);
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    LblInfo->setTextFormat(Qt::PlainText);
    LblInfo->setMinimumHeight(110);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Marcar_Texto_Programa(LblInfo);
    (new QVBoxLayout(PanelInfo))->addWidget(LblInfo);
    raiz->addWidget(PanelInfo, 1);

    BtnAceptar = new QPushButton(this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    Marcar_Texto_Programa(BtnAceptar);
    Crear_Pie(raiz, BtnAceptar, false);
    resize(440, 250);

    connect(BtnAceptar, &QPushButton::clicked, this, [this]() { BtnAceptarClick(); });
    Colorear_Panel(PanelInfo, 1);
    Preparar_Formulario();
}

namespace {
// Shared tail of both warnings. It breaks lines with carriage returns, as the message boxes do, so
// it has to pass through Lineas before the label can show it.
const QString& Aviso_Copia() {
    static const QString t = QStringLiteral(
        "\r\rThis process may last several seconds and should not be interrupted to avoid data corruption.\r\rBefore "
        "performing this operation you should make a backup of your data.");
    return t;
}
// The message boxes' line break, shown by a plain label too.
QString Lineas(QString Texto) { return Texto.replace(QLatin1Char('\r'), QLatin1Char('\n')); }
}  // namespace

// Picks the mode BtnAceptarClick acts on and turns the start question on. It sets the same
// properties as Preparar_Reparar, so one window can be switched from one task to the other.
void TFormReindexarBD::Preparar_Compactar() {
    setWindowTitle(QStringLiteral("Compress databases"));
    LblInfo->setText(Lineas(QStringLiteral("Warning: the databases are going to be compressed by releasing the unused "
                                           "space left by deleted records.") +
                            Aviso_Copia()));
    fModo = mrCompactar;
    BtnAceptar->setText(QStringLiteral("Co&mpress"));
    BtnAceptar->setToolTip(QStringLiteral("Compress the databases"));
    iContextoAyuda = 530;
    fPreguntar = true;
}

void TFormReindexarBD::Preparar_Reparar() {
    setWindowTitle(QStringLiteral("Repair databases"));
    LblInfo->setText(Lineas(QStringLiteral("Warning: the program is going to analyze the databases and will repair "
                                           "those found corrupted.") +
                            Aviso_Copia()));
    fModo = mrReparar;
    BtnAceptar->setText(QStringLiteral("&Repair"));
    BtnAceptar->setToolTip(QStringLiteral("Repair corrupted databases"));
    iContextoAyuda = 532;
    fPreguntar = true;
}

int TFormReindexarBD::Compactar_Bases_Datos() {
    Preparar_Compactar();
    return exec();
}

int TFormReindexarBD::Reparar_Bases_Datos() {
    Preparar_Reparar();
    return exec();
}

// Puts the window in its idle state at every showing. The focus starts on the cancel button, not
// on the one that rewrites the files.
void TFormReindexarBD::FormShow() {
    Terminar_Trabajo();
    BtnCancelar->setFocus();
}

void TFormReindexarBD::BtnAceptarClick() {
    if (Ocupado() || fModo == mrNinguno) return;
    const QString palabra = fModo == mrCompactar ? QStringLiteral("compression") : QStringLiteral("repairing");
    if (fPreguntar &&
        !Confirmar(QString(), QStringLiteral("Do you want to start the data %1 now?").arg(palabra), true, taConfirmacion,
                   tbSiNo)) {
        // Answering no closes the window too, with the same Accepted result as a finished run, so
        // the modal result does not tell whether the work was done.
        done(QDialog::Accepted);
        return;
    }
    // Both flags live outside the block because Al_Reabrir refers to informado and the last test
    // needs them. At the block's end the locals go in reverse order: cerrados first, while the
    // window is still marked as working, then fin.
    bool hecho = false, informado = false;
    {
        Empezar_Trabajo(BtnAceptar);
        // The window may close in every case, also after a failure.
        const auto fin = qScopeGuard([this]() { Terminar_Trabajo(); });
        // Every list and editor lets go of the tables before their files are rewritten, and the
        // databases come back afterwards.
        tDatosCerrados cerrados;
        // A rebuilt file may have lost the program's fixed lists (functions, months, ownership
        // states): they are written again before the lists open.
        cerrados.Al_Reabrir = [&informado] {
            // Compaction is never given informado, so it stays false there and the fixed lists are
            // written again only after a repair that set it.
            if (informado) FormModuloDatos->Escribir_Registros_Primer_Uso();
        };
        // Without the data module nothing is rewritten: hecho stays false and the window closes
        // with no success message.
        if (FormModuloDatos) {
            tBaseDatos& bd = *FormModuloDatos->DbBds;
            const QString mascara = Componer_Ruta(bd.Directory, QStringLiteral("*.dat"));
            try {
                tIndicadorBarra barra(ProgressBar);
                hecho = fModo == mrCompactar ? Optimizar_Tablas_Bd(bd, mascara, &barra, false)
                                             : Reparar_Bd(bd, mascara, &barra, &informado);
            } catch (const std::exception& e) {
                // The table routines report their own failures; anything else goes here.
                Control_Excepciones().Tratar_Excepcion(e, QString());
            }
        }
    }
    // A compaction that returns true shows "The data compression has finished successfully"; a
    // repair that set informado shows nothing more from here.
    if (hecho && !informado)
        Avisar(QString(), QStringLiteral("The data %1 has finished successfully").arg(palabra), taInformacion);
    done(QDialog::Accepted);
}
