/*
 * Lets the user edit one paragraph style, or make, edit, delete and apply a document's styles from
 * a list. The single-style dialog works on its own copy (m_estilo), so nothing reaches the caller
 * until the name has passed the check in Dialogo_Estilo_Rtf. The catalog works straight on the
 * cursor's document and reads the style list afresh after a change. Styles are told apart by
 * number, with -1 standing for none.
 */
#include "platform/richtext/DialogoEstiloRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include "platform/richtext/DialogoFuenteRtf.h"
#include "platform/richtext/DialogoParrafoRtf.h"
#include "platform/richtext/EstilosRtf.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

tDialogoEstiloRtf::tDialogoEstiloRtf(const QTextDocument* Documento, const tEstiloRtf& Estilo, QWidget* Padre)
    : QDialog(Padre), m_doc(Documento), m_estilo(Estilo) {
    setObjectName(QStringLiteral("WPStyleDlg"));
    setWindowTitle(QStringLiteral("Edit style"));
    edNombre = new QLineEdit(Estilo.Nombre, this);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->setMaxLength(64);
    cbBasado = new QComboBox(this);
    cbSiguiente = new QComboBox(this);
    cbBasado->setObjectName(QStringLiteral("cbBasado"));
    cbSiguiente->setObjectName(QStringLiteral("cbSiguiente"));
    cbBasado->addItem(QStringLiteral("(none)"));
    cbSiguiente->addItem(QStringLiteral("(same style)"));
    // m_numeros runs parallel to both combo boxes: entry i is the style number behind row i, and
    // row 0 is -1. Editing style 3 among 0, 3 and 5 gives -1, 0, 5. A row added to one box alone,
    // or without its number, would make Estilo() return the wrong style.
    m_numeros << -1;
    for (const tEstiloRtf& e : Leer_Datos_Doc_Rtf(Documento).Estilos) {
        // The style isn't offered to itself, so it can't be its own base; following itself is what
        // "(same style)" stands for.
        if (e.Numero == Estilo.Numero) continue;
        cbBasado->addItem(e.Nombre);
        cbSiguiente->addItem(e.Nombre);
        m_numeros << e.Numero;
    }
    // A number that isn't in the list makes indexOf return -1, which qMax turns into row 0. So a
    // Siguiente equal to the style's own number shows as "(same style)" and comes back as -1.
    cbBasado->setCurrentIndex(qMax(0, int(m_numeros.indexOf(Estilo.Basado_En))));
    cbSiguiente->setCurrentIndex(qMax(0, int(m_numeros.indexOf(Estilo.Siguiente))));
    BtnFuente = new QPushButton(QStringLiteral("&Font..."), this);
    BtnParrafo = new QPushButton(QStringLiteral("&Paragraph..."), this);
    BtnFuente->setObjectName(QStringLiteral("BtnFuente"));
    BtnParrafo->setObjectName(QStringLiteral("BtnParrafo"));
    LblDescripcion = new QLabel(this);
    LblDescripcion->setObjectName(QStringLiteral("LblDescripcion"));
    LblDescripcion->setWordWrap(true);
    connect(BtnFuente, &QPushButton::clicked, this, [this] {
        bool oculto = false;
        QTextCharFormat f = m_estilo.Caracter;
        if (Dialogo_Fuente_Rtf(this, f, oculto)) m_estilo.Caracter = f;
        Describir();
    });
    connect(BtnParrafo, &QPushButton::clicked, this, [this] {
        QTextBlockFormat f = m_estilo.Parrafo;
        if (Dialogo_Parrafo_Rtf(this, f)) m_estilo.Parrafo = f;
        Describir();
    });
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Name"), edNombre);
    forma->addRow(QStringLiteral("&Based on"), cbBasado);
    forma->addRow(QStringLiteral("Next &style"), cbSiguiente);
    auto* formatos = new QHBoxLayout;
    formatos->addWidget(BtnFuente);
    formatos->addWidget(BtnParrafo);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addLayout(formatos);
    l->addWidget(LblDescripcion);
    l->addWidget(botones);
    Describir();
}

// Builds the summary from m_estilo, for example "Arial, 12 pt, bold". A format without a point
// size reports 0, so the size is left out; weights heavier than bold also count as bold.
void tDialogoEstiloRtf::Describir() {
    const QFont f = m_estilo.Caracter.font();
    const double puntos = m_estilo.Caracter.fontPointSize();
    QString t = f.family().isEmpty() ? QStringLiteral("Default font") : f.family();
    if (puntos > 0) t += QStringLiteral(", %1 pt").arg(puntos);
    if (m_estilo.Caracter.fontWeight() >= QFont::Bold) t += QStringLiteral(", bold");
    if (m_estilo.Caracter.fontItalic()) t += QStringLiteral(", italic");
    LblDescripcion->setText(t);
}

// Starts from m_estilo, which keeps the number and the two formats, and lays the name and the
// combo boxes over it.
tEstiloRtf tDialogoEstiloRtf::Estilo() const {
    tEstiloRtf e = m_estilo;
    e.Nombre = edNombre->text().trimmed();
    e.Basado_En = m_numeros.value(cbBasado->currentIndex(), -1);
    e.Siguiente = m_numeros.value(cbSiguiente->currentIndex(), -1);
    return e;
}

// Shows the same dialog object again after a refusal, so what was typed stays in the boxes. Estilo
// is written only once the name has passed, and storing it in the document is left to the caller.
bool Dialogo_Estilo_Rtf(QWidget* Padre, const QTextDocument* Documento, tEstiloRtf& Estilo) {
    tDialogoEstiloRtf d(Documento, Estilo, Padre);
    for (;;) {
        if (d.exec() != QDialog::Accepted) return false;
        const tEstiloRtf e = d.Estilo();
        bool repetido = e.Nombre.isEmpty();
        // The style's own number is skipped, so changing its name from "title" to "Title" passes,
        // while "title" clashes with another style's "Title".
        for (const tEstiloRtf& o : Leer_Datos_Doc_Rtf(Documento).Estilos)
            repetido = repetido || (o.Numero != e.Numero && o.Nombre.compare(e.Nombre, Qt::CaseInsensitive) == 0);
        if (!repetido) {
            Estilo = e;
            return true;
        }
        QMessageBox::warning(&d, QStringLiteral("Edit style"),
                             e.Nombre.isEmpty() ? QStringLiteral("The style needs a name.")
                                                : QStringLiteral("There is already a style named \"%1\".").arg(e.Nombre));
    }
}

tDialogoCatalogoEstilosRtf::tDialogoCatalogoEstilosRtf(const QTextCursor& Cursor, QWidget* Padre)
    : QDialog(Padre), m_cursor(Cursor) {
    setObjectName(QStringLiteral("WPStyleCatalogDlg"));
    setWindowTitle(QStringLiteral("Style catalog"));
    lbEstilos = new QListWidget(this);
    lbEstilos->setObjectName(QStringLiteral("lbEstilos"));
    auto boton = [this](const char* Nombre, const char* Texto) {
        auto* b = new QPushButton(QLatin1String(Texto), this);
        b->setObjectName(QLatin1String(Nombre));
        return b;
    };
    BtnNuevo = boton("BtnNuevo", "&New...");
    BtnEditar = boton("BtnEditar", "&Edit...");
    BtnEliminar = boton("BtnEliminar", "&Delete");
    BtnAplicar = boton("BtnAplicar", "&Apply");
    BtnCerrar = boton("BtnCerrar", "&Close");
    QTextDocument* d = m_cursor.document();
    connect(BtnNuevo, &QPushButton::clicked, this, [this, d] {
        tEstiloRtf e;
        e.Numero = Datos_Doc_Rtf(d)->Numero_Libre();
        e.Parrafo = m_cursor.blockFormat();
        // -1 clears the object index, the block format's link to a list. Otherwise a style made
        // inside a list would carry that membership along.
        e.Parrafo.setObjectIndex(-1);
        e.Caracter = m_cursor.charFormat();
        if (!Dialogo_Estilo_Rtf(this, d, e)) return;
        Guardar_Estilo_Rtf(d, e);
        m_cambiado = true;
        Mostrar(e.Numero);
    });
    connect(BtnEditar, &QPushButton::clicked, this, [this, d] {
        const tEstiloRtf* actual = Datos_Doc_Rtf(d)->Estilo(Actual());
        if (!actual) return;
        // A copy is edited, so cancelling leaves the stored style as it was.
        tEstiloRtf e = *actual;
        if (!Dialogo_Estilo_Rtf(this, d, e)) return;
        Guardar_Estilo_Rtf(d, e);
        m_cambiado = true;
        Mostrar(e.Numero);
    });
    connect(BtnEliminar, &QPushButton::clicked, this, [this, d] {
        if (Actual() < 0) return;
        Eliminar_Estilo_Rtf(d, Actual());
        m_cambiado = true;
        Mostrar(-1);
    });
    connect(BtnAplicar, &QPushButton::clicked, this, [this, d] {
        const tEstiloRtf* actual = Datos_Doc_Rtf(d)->Estilo(Actual());
        if (!actual) return;
        Aplicar_Estilo_Rtf(m_cursor, *actual);
        m_cambiado = true;
        accept();
    });
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Goes through the button because click() does nothing while BtnAplicar is disabled, so a
    // double click obeys the same condition.
    connect(lbEstilos, &QListWidget::itemDoubleClicked, BtnAplicar, &QPushButton::click);
    auto* acciones = new QVBoxLayout;
    for (QPushButton* b : {BtnNuevo, BtnEditar, BtnEliminar, BtnAplicar}) acciones->addWidget(b);
    acciones->addStretch();
    acciones->addWidget(BtnCerrar);
    auto* l = new QHBoxLayout(this);
    l->addWidget(lbEstilos);
    l->addLayout(acciones);
    Mostrar(Estilo_Parrafo(m_cursor.block()));
}

int tDialogoCatalogoEstilosRtf::Actual() const {
    const QListWidgetItem* i = lbEstilos->currentItem();
    return i ? i->data(Qt::UserRole).toInt() : -1;
}

// Rebuilds the list and selects the style with that number, or the first row if there is none.
// Each row keeps its number in Qt::UserRole, where Actual() reads it. With styles 0 and 4 in that
// order, Mostrar(4) selects the second row and Mostrar(7) the first.
void tDialogoCatalogoEstilosRtf::Mostrar(int Numero) {
    lbEstilos->clear();
    for (const tEstiloRtf& e : Leer_Datos_Doc_Rtf(m_cursor.document()).Estilos) {
        auto* i = new QListWidgetItem(e.Nombre, lbEstilos);
        i->setData(Qt::UserRole, e.Numero);
        if (e.Numero == Numero) lbEstilos->setCurrentItem(i);
    }
    if (!lbEstilos->currentItem() && lbEstilos->count() > 0) lbEstilos->setCurrentRow(0);
    const bool hay = lbEstilos->count() > 0;
    BtnEditar->setEnabled(hay);
    BtnEliminar->setEnabled(hay);
    BtnAplicar->setEnabled(hay && !m_cursor.isNull());
}

bool Dialogo_Catalogo_Estilos_Rtf(QWidget* Padre, const QTextCursor& Cursor) {
    tDialogoCatalogoEstilosRtf d(Cursor, Padre);
    // The result of exec() isn't needed: changes are already in the document when the dialog
    // closes, so leaving with Escape still reports them through Cambiado().
    d.exec();
    return d.Cambiado();
}
