// The administration program's window of the databases kept by restores.
#include "servertool/BasesAnteriores.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "data/BackupServidorRed.h"
#include "platform/db/ConexionPostgres.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Admin {

namespace {
// Errors are handled here so that none leaves a slot: Qt does not support exceptions thrown out of
// signal handlers.
void Informar_Error(const std::exception& e) { Control_Excepciones().Tratar_Excepcion(e, QString()); }
}  // namespace

// C and Datos are kept as references and must outlive the window; only the collection database's
// name is copied. The list is read through C, while a drop is asked for with Datos.
TFormBasesAnteriores::TFormBasesAnteriores(tConexionPostgres& C, const tDatosConexionPostgres& Datos, QWidget* Padre)
    : tFormBaseDialogo(Padre), m_c(C), m_datos(Datos), m_base(Datos.Base_Datos) {
    setObjectName(QStringLiteral("FormBasesAnteriores"));
    setWindowTitle(QStringLiteral("Bases de datos anteriores"));
    auto* raiz = new QVBoxLayout(this);
    LblInfo = new QLabel(QStringLiteral("Al restaurar una copia de seguridad, la base de datos anterior se guarda en el "
                                        "servidor con la fecha de la restauración. Puede eliminar las que ya no necesite."),
                         this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    raiz->addWidget(LblInfo);
    ListaBases = new QTreeWidget(this);
    ListaBases->setObjectName(QStringLiteral("ListaBases"));
    ListaBases->setRootIsDecorated(false);
    ListaBases->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaBases->setColumnCount(3);
    ListaBases->setHeaderLabels({QStringLiteral("Database"), QStringLiteral("Set aside"), QStringLiteral("Size")});
    Marcar_Texto_Programa(ListaBases);
    ListaBases->header()->setStretchLastSection(false);
    ListaBases->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The name column takes the spare width; the date and the size get only what their text needs.
    for (int i : {1, 2}) ListaBases->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    raiz->addWidget(ListaBases, 1);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    BtnEliminar = new QPushButton(QStringLiteral("&Eliminar"), this);
    BtnEliminar->setObjectName(QStringLiteral("BtnEliminar"));
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    // Cerrar is the default button, so Enter does not start a drop unless Eliminar has the focus.
    BtnCerrar->setDefault(true);
    botones->addWidget(BtnEliminar);
    botones->addWidget(BtnCerrar);
    raiz->addLayout(botones);
    resize(580, 300);
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListaBases, &QTreeWidget::itemSelectionChanged, this, [this] { Habilitar_Eliminar(); });
    // Read once the buttons and the signal connections exist, because Leer_Bases sets the state of
    // BtnEliminar.
    Leer_Bases();
    Preparar_Formulario();
}

// Rebuilds the list from nothing. A failed read is reported and leaves the list without rows, so
// Eliminar ends up disabled; otherwise the first row is chosen.
void TFormBasesAnteriores::Leer_Bases() {
    ListaBases->clear();
    try {
        const QLocale l;
        for (const tBaseAnteriorRed& b : Leer_Bases_Anteriores_Red(m_c, m_base)) {
            // Built with the tree as parent, the item is added and owned by it; the next clear()
            // deletes it.
            auto* i = new QTreeWidgetItem(ListaBases);
            i->setText(0, b.Nombre);
            i->setText(1, b.Fecha.isValid() ? l.toString(b.Fecha, QLocale::ShortFormat) : QString());
            // Bytes to megabytes of 1024 * 1024: 5242880 bytes show as "5.00 MB".
            i->setText(2, QString::asprintf("%.2f MB", double(b.Tamano_Bytes) / 1048576.0));
            i->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
    } catch (const std::exception& e) {
        Informar_Error(e);
    }
    if (ListaBases->topLevelItemCount() > 0) ListaBases->setCurrentItem(ListaBases->topLevelItem(0));
    // Called directly too, since an empty list may give no selection signal.
    Habilitar_Eliminar();
}

// A row can be current without being selected, for example after Ctrl and a click on it, so both
// are tested.
void TFormBasesAnteriores::Habilitar_Eliminar() {
    QTreeWidgetItem* i = ListaBases->currentItem();
    BtnEliminar->setEnabled(i && i->isSelected());
}

bool TFormBasesAnteriores::Eliminar_Base(const QString& Nombre) {
    if (!Confirmar(QString(),
                   QStringLiteral("The database \"%1\" will be dropped from the server, and the data it holds cannot be "
                                  "recovered.\r\rDo you want to drop it?")
                       .arg(Nombre),
                   true, taConfirmacion, tbSiNo))
        return false;
    bool hecho = false;
    // Each cursor set is matched by one restore. On failure the wait cursor is taken off for the
    // message and set again, so that the restore after the new read still has its partner.
    Poner_Cursor(Qt::WaitCursor);
    try {
        // The server's routine drops only a copy kept by a restore of this collection database.
        Eliminar_Base_Anterior_Red(m_datos, Nombre);
        hecho = true;
    } catch (const std::exception& e) {
        Restaurar_Cursor();
        Informar_Error(e);
        Poner_Cursor(Qt::WaitCursor);
    }
    // Read again after a failure as well, so the rows show what the server holds now and not what
    // was expected.
    Leer_Bases();
    Restaurar_Cursor();
    return hecho;
}

// text(0) gives a string of its own, which stays valid although Leer_Bases deletes the item before
// Eliminar_Base returns.
void TFormBasesAnteriores::BtnEliminarClick() {
    if (QTreeWidgetItem* i = ListaBases->currentItem(); i && i->isSelected()) Eliminar_Base(i->text(0));
}

bool Hay_Bases_Anteriores(tConexionPostgres& C, const QString& Base_Datos) {
    try {
        return !Bases_Anteriores_Red(C, Base_Datos).isEmpty();
    } catch (const std::exception& e) {
        // The error is written to the error file and not shown: the caller only learns that there
        // is nothing to offer.
        Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace Admin
