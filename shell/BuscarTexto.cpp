// The find window.
#include "shell/BuscarTexto.h"

#include "data/ModuloDatos.h"
#include "data/NombreTipoCampo.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"
#include "base/UtilTexto.h"
#include "shell/grids/FormConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Searches a list's records for a text, in one field or in all of them, and leaves the list on the
// first match. Buscar_Texto_Lista picks the dataset and grid controller, Buscar opens the modal
// window, and Aceptar leads through BtnAceptarClick to Ejecutar_Busqueda. That loop walks either
// the grid's rows or the dataset itself and lets window events in now and then, so the user can
// cancel while it runs. Buscando, Cancelado and Encontrado carry the state between the loop and
// the event handlers, and Terminar_Busqueda undoes the search's preparations exactly once.
TFormBuscarTexto* FormBuscarTexto = nullptr;

namespace {
// The image indexes of the find and find-again commands in the shared edit images.
constexpr int kImagenBuscar = 7, kImagenRepBuscar = 8;
// How long the search runs between two looks at the window's events.
constexpr int kMsEntreEventos = 40;

// A value as the user reads it: flags as "True"/"False", dates and numbers as the lists show them.
QString Texto_Valor(const QVariant& V, tTipoCampo Tipo) {
    if (V.isNull() || !V.isValid()) return QString();
    const QLocale l;
    // The field's type decides before the variant's type does, so a flag held as a number still
    // reads as True or False.
    if (Tipo == tTipoCampo::Boolean) return V.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    switch (V.metaType().id()) {
        case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise, and the default locale sets the
        // decimal sign: 2.5 is found as "2,5" where a comma is used.
        case QMetaType::Float: return l.toString(V.toDouble(), 'g', 15);
        case QMetaType::QDate: return l.toString(V.toDate(), QLocale::ShortFormat);
        case QMetaType::QDateTime: return l.toString(V.toDateTime(), QLocale::ShortFormat);
        case QMetaType::QTime: return l.toString(V.toTime(), QLocale::ShortFormat);
        // Integers end here and get no group separators, so 1234 is matched as "1234".
        default: return V.toString();
    }
}

// Serves for the typed text and for the text of the stored flag, so "yes" and "true" both find
// True. Ignoring case also lets it accept a text already turned to capitals.
bool Es_Si(const QString& T) {
    return T.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
bool Es_No(const QString& T) {
    return T.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 || T.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}
}  // namespace

TFormBuscarTexto::TFormBuscarTexto(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormBuscarTexto"));
    setWindowTitle(QStringLiteral("Buscar texto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    iContextoAyuda = 2470;

    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    Imagen = new QLabel(PanelInfo);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setFixedSize(28, 22);
    LblInfo = new QLabel(QStringLiteral("Introduzca el texto que desea buscar y el campo en el que buscarlo"), PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    auto* info = new QHBoxLayout(PanelInfo);
    info->setContentsMargins(8, 6, 8, 6);
    info->addWidget(Imagen);
    info->addWidget(LblInfo, 1);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto* lbl_texto = new QLabel(QStringLiteral("&Texto buscado:"), PanelDatos);
    lbl_texto->setObjectName(QStringLiteral("LblTextoBuscado"));
    cbTextoBuscado = new QComboBox(PanelDatos);
    cbTextoBuscado->setObjectName(QStringLiteral("cbTextoBuscado"));
    cbTextoBuscado->setEditable(true);
    // The combo must not add entries by itself on Return; BtnAceptarClick adds each new text to
    // the history.
    cbTextoBuscado->setInsertPolicy(QComboBox::NoInsert);
    cbTextoBuscado->setMinimumWidth(260);
    lbl_texto->setBuddy(cbTextoBuscado);
    auto* lbl_campo = new QLabel(QStringLiteral("&Campo:"), PanelDatos);
    lbl_campo->setObjectName(QStringLiteral("LblCampoBusqueda"));
    cbCampoBusqueda = new QComboBox(PanelDatos);
    cbCampoBusqueda->setObjectName(QStringLiteral("cbCampoBusqueda"));
    Marcar_Texto_Programa(cbCampoBusqueda);
    lbl_campo->setBuddy(cbCampoBusqueda);
    PanelTipoCampo = new QLabel(PanelDatos);
    PanelTipoCampo->setObjectName(QStringLiteral("PanelTipoCampo"));
    PanelTipoCampo->setMinimumWidth(90);
    PanelTipoCampo->setFrameShape(QFrame::StyledPanel);
    Marcar_Texto_Programa(PanelTipoCampo);
    chbTextoExacto = new QCheckBox(QStringLiteral("&Buscar la coincidencia exacta del texto"), PanelDatos);
    chbTextoExacto->setObjectName(QStringLiteral("chbTextoExacto"));
    chbCaseSensitive = new QCheckBox(QStringLiteral("&Tener en cuenta mayúsculas y minúsculas"), PanelDatos);
    chbCaseSensitive->setObjectName(QStringLiteral("chbCaseSensitive"));
    chbBuscarDesdeInicio = new QCheckBox(QStringLiteral("C&omenzar la búsqueda desde el primer registro"), PanelDatos);
    chbBuscarDesdeInicio->setObjectName(QStringLiteral("chbBuscarDesdeInicio"));
    chbBuscarDesdeInicio->setChecked(true);
    auto* rejilla = new QGridLayout(PanelDatos);
    rejilla->setContentsMargins(10, 10, 10, 6);
    rejilla->addWidget(lbl_texto, 0, 0);
    rejilla->addWidget(cbTextoBuscado, 0, 1, 1, 2);
    rejilla->addWidget(lbl_campo, 1, 0);
    rejilla->addWidget(cbCampoBusqueda, 1, 1);
    rejilla->addWidget(PanelTipoCampo, 1, 2);
    rejilla->addWidget(chbTextoExacto, 2, 1, 1, 2);
    rejilla->addWidget(chbCaseSensitive, 3, 1, 1, 2);
    rejilla->addWidget(chbBuscarDesdeInicio, 4, 1, 1, 2);
    rejilla->setColumnStretch(1, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(12);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(10, 0, 10, 10);
    botones->addWidget(ProgressBar, 1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(PanelInfo);
    principal->addWidget(PanelDatos, 1);
    principal->addLayout(botones);

    Colorear_Panel(PanelInfo, 0);
    Habilitar_Edicion_Controles(PanelDatos, 1, true);
    Asignar_Eventos_Foco(PanelDatos);
    Habilitar_Edicion_Control(PanelTipoCampo, 0, true);

    connect(cbCampoBusqueda, &QComboBox::currentIndexChanged, this, [this] { cbCampoBusquedaClick(); });
    connect(cbTextoBuscado, &QComboBox::editTextChanged, this, [this](const QString& T) {
        // During a search the button has to stay disabled, or a second search could start inside
        // the first one's event processing.
        if (!Buscando) BtnAceptar->setEnabled(!T.isEmpty());
    });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &TFormBuscarTexto::reject);
    Preparar_Formulario();
}

TFormBuscarTexto::~TFormBuscarTexto() {
    // The global is cleared only if it points to this window, so destroying another instance
    // leaves it valid.
    if (FormBuscarTexto == this) FormBuscarTexto = nullptr;
}

QString TFormBuscarTexto::Texto_Buscado() const { return cbTextoBuscado->currentText(); }

void TFormBuscarTexto::Buscar(tDataset* Dataset, bool Repetir, tControladorDatos* Controlador, const QString& Titulo) {
    if (!Dataset) return;
    m_repetir = Repetir;
    m_controlador = Controlador;
    // The field list is rebuilt only for a different dataset; searching the same one again keeps
    // the chosen field.
    if (Dataset != m_dataset) {
        m_dataset = Dataset;
        Llenar_Campos();
    }
    QString nombre = Titulo;
    if (nombre.isEmpty() && FormModuloDatos) nombre = Lista_Funciones.value(FormModuloDatos->Funcion_De_Dataset(Dataset) & 0x7F);
    setWindowTitle(QStringLiteral("Searching ") + Minusculas_Con_Acentos(nombre));
    exec();
}

void TFormBuscarTexto::Llenar_Campos() {
    // Signals are held back while the combo and m_campos are out of step; the handler is called by
    // hand at the end instead.
    QSignalBlocker bloqueo(cbCampoBusqueda);
    cbCampoBusqueda->clear();
    m_campos.clear();
    cbCampoBusqueda->addItem(QStringLiteral("In all fields"));
    // This entry only fills position 0, so that a combo index is also the index in m_campos: the
    // field shown at index 3 has its name in m_campos[3].
    m_campos << QStringLiteral("In all fields");
    if (m_dataset) {
        for (int i = 0; i < m_dataset->FieldCount(); ++i) {
            const tCampo& c = m_dataset->Fields(i);
            if (TFormModuloDatos::Campo_Interno(m_dataset, 1, c.FieldName)) continue;
            cbCampoBusqueda->addItem(c.DisplayLabel.isEmpty() ? c.FieldName : c.DisplayLabel);
            m_campos << c.FieldName;
        }
    }
    cbCampoBusqueda->setCurrentIndex(0);
    cbCampoBusquedaClick();
}

void TFormBuscarTexto::cbCampoBusquedaClick() {
    const int i = cbCampoBusqueda->currentIndex();
    // Index 0 means all fields and -1 means no selection; neither has a type to show.
    tCampo* c = i > 0 && m_dataset ? m_dataset->FindField(m_campos.value(i)) : nullptr;
    PanelTipoCampo->setText(c ? Nombre_Tipo_Campo(*c) : QString());
}

void TFormBuscarTexto::FormShow() {
    Buscando = false;
    BtnAceptar->setEnabled(!cbTextoBuscado->currentText().isEmpty());
    ProgressBar->setValue(0);
    QPixmap glifo;
    if (FormComun && FormComun->Glyph_De_Lista(FormComun->ilEdicion, m_repetir ? kImagenRepBuscar : kImagenBuscar, glifo))
        Imagen->setPixmap(glifo);
    if (m_repetir)
        Enviar_Mensaje_Diferido(this, WM_BUSCAR);
    else
        cbTextoBuscado->setFocus();
}

bool TFormBuscarTexto::event(QEvent* E) {
    if (int(E->type()) == WM_BUSCAR) {
        // With no text to look for the button is disabled, and the repeat command then just leaves
        // the window open for typing.
        if (BtnAceptar->isEnabled()) BtnAceptar->click();
        return true;
    }
    return tFormBaseDialogo::event(E);
}

void TFormBuscarTexto::FormClose() { Terminar_Busqueda(); }

void TFormBuscarTexto::reject() {
    // A running search stops at its next record and the list goes back where it was.
    Cancelado = true;
    tFormBaseDialogo::reject();
    // The search loop may still be on the call stack, waiting in processEvents. Ending the search
    // here restores the list at once; when the loop resumes it sees Buscando cleared and stops,
    // and its own call to Terminar_Busqueda does nothing.
    Terminar_Busqueda();
}

void TFormBuscarTexto::BtnAceptarClick() {
    const QString texto = cbTextoBuscado->currentText();
    if (texto.isEmpty() || !m_dataset || !m_dataset->Active()) return;
    if (cbTextoBuscado->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        // Adding the first item to an empty combo can change its current index and text, so
        // signals are blocked and the typed text is put back.
        QSignalBlocker bloqueo(cbTextoBuscado);
        cbTextoBuscado->addItem(texto);
        cbTextoBuscado->setCurrentText(texto);
    }
    PanelDatos->setEnabled(false);
    tCursorEspera cursor(Qt::WaitCursor);
    // One refresh of the detail panes at the record found, not one per record passed.
    tDataset* d = m_dataset;
    tDataset::tEvento al_desplazar = d->AfterScroll;
    d->AfterScroll = nullptr;
    try {
        Ejecutar_Busqueda();
    } catch (...) {
        // The handler must go back before the exception leaves, or the list's detail panes would
        // stop following its records.
        d->AfterScroll = al_desplazar;
        Terminar_Busqueda();
        PanelDatos->setEnabled(true);
        throw;
    }
    d->AfterScroll = al_desplazar;
    // Called by hand once, since the moves made during the search ran without it.
    if (d->AfterScroll && d->Active()) d->AfterScroll(*d);
    PanelDatos->setEnabled(true);
    // A cancelled search has already closed the window through reject, so it must not be accepted
    // as well.
    if (!Cancelado && isVisible()) accept();
}

// Returns -1 for a row that holds no record: a group header, a group footer or an index outside
// the rows. The search loop skips those.
qint64 TFormBuscarTexto::Registro_Fila(int Fila) const {
    if (!m_controlador || Fila < 0 || Fila >= m_controlador->RowCount()) return -1;
    if (m_controlador->Es_Grupo(Fila) || m_controlador->Es_Pie_Grupo(Fila)) return -1;
    return m_controlador->Registro(Fila);
}

// Keeps the window responsive without paying for event processing at each record: calls closer
// than kMsEntreEventos to the last one return at once. Anything can happen inside processEvents,
// including closing the window or the list, so the loops check their state again after calling
// this.
void TFormBuscarTexto::Atender_Eventos() {
    static QElapsedTimer reloj;
    if (!reloj.isValid()) reloj.start();
    if (reloj.elapsed() - m_ultimo_evento < kMsEntreEventos) return;
    QApplication::processEvents();
    m_ultimo_evento = int(reloj.elapsed());
}

// Remembers the record for Coincide, which needs it to read values from the grid; -1 stands for
// the dataset's current record. With all fields chosen, it stops at the first field that matches.
bool TFormBuscarTexto::Examinar(const QString& Texto, qint64 Registro) {
    m_registro_examinado = Registro;
    const int elegido = cbCampoBusqueda->currentIndex();
    if (elegido > 0) return Coincide(Texto, m_campos.value(elegido));
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        if (Coincide(Texto, m_dataset->Fields(i).FieldName)) return true;
    return false;
}

bool TFormBuscarTexto::Coincide(const QString& Texto, const QString& Campo) {
    tCampo* c = m_dataset ? m_dataset->FindField(Campo) : nullptr;
    if (!c) return false;
    QVariant v;
    // In a row-wise search the dataset does not follow the rows, so its current value would belong
    // to another record; the controller supplies the value instead.
    if (m_por_filas && m_controlador && m_registro_examinado >= 0)
        v = m_controlador->Valor(m_registro_examinado, Campo);
    else
        v = c->Value();
    return Coincide_Valor(Texto, v, c->DataType, chbTextoExacto->isChecked(), chbCaseSensitive->isChecked());
}

// Texto must already be in capitals when Sensible is false, because only the value is converted
// here; Ejecutar_Busqueda does this once for the whole search. So "mar" arrives as "MAR" and is
// found in "Martin", but not when Exacto is set.
bool TFormBuscarTexto::Coincide_Valor(const QString& Texto, const QVariant& Valor, tTipoCampo Tipo, bool Exacto,
                                      bool Sensible) {
    if (Tipo == tTipoCampo::Blob) return false;
    // Flags match by meaning, whatever Exacto and Sensible say: "yes" finds True and "no" finds
    // False, while a part such as "tr" finds neither.
    if (Tipo == tTipoCampo::Boolean) {
        const QString v = Texto_Valor(Valor, Tipo);
        if (Es_Si(Texto)) return Es_Si(v);
        if (Es_No(Texto)) return Es_No(v);
        return false;
    }
    QString v = Texto_Valor(Valor, Tipo);
    if (!Sensible) v = Mayusculas_Con_Acentos(v);
    return Exacto ? v == Texto : v.contains(Texto);
}

void TFormBuscarTexto::Ejecutar_Busqueda() {
    tDataset* d = m_dataset;
    m_por_filas = m_controlador && !m_controlador->GridMode();
    // Records in collapsed groups have no rows to visit, so the groups are opened before the rows
    // are counted.
    if (m_controlador && !m_controlador->GridMode()) m_controlador->FullExpand(true);
    Encontrado = false;
    Cancelado = false;
    Buscando = true;
    BtnAceptar->setEnabled(false);
    // Row-wise the values are read from the grid's rows and the dataset moves only to the row
    // found; dataset-wise it moves record by record, unseen by the list until the end.
    m_controles_desactivados = !m_por_filas;
    if (m_controles_desactivados) d->DisableControls();
    // The bookmark is the place to return to if nothing is found or the user cancels.
    m_marcador = d->GetBookmark();
    m_fila_inicio = m_por_filas ? m_controlador->Fila_Actual() : -1;
    // Starting one interval in the past makes the first call to Atender_Eventos process events
    // immediately.
    m_ultimo_evento = -kMsEntreEventos;

    QString texto = cbTextoBuscado->currentText();
    if (!chbCaseSensitive->isChecked()) texto = Mayusculas_Con_Acentos(texto);
    const bool desde_inicio = !m_repetir && chbBuscarDesdeInicio->isChecked();

    if (m_por_filas) {
        // The rows in the order shown, groups expanded; the record rows are looked at.
        const int filas = m_controlador->RowCount();
        int fila;
        if (desde_inicio)
            fila = 0;
        else if (m_repetir)
            fila = m_fila_inicio + 1;  // from the last row this is past the end: nothing more to look at
        else
            fila = std::min(m_fila_inicio + 1, filas - 1);  // the last row cannot move on: it is looked at
        // A range of 0 to 0 would turn the bar into a busy indicator, so an empty list gets a
        // maximum of 1.
        ProgressBar->setRange(0, std::max(1, filas));
        ProgressBar->setValue(std::max(0, fila));
        // With 10 rows and the last one, index 9, current, a repeated search starts at 10 and the
        // loop never runs, while a first search from the current row starts at 9 and examines it.
        // With no rows that first search starts at -1 or below, which the lower bound rejects.
        for (; fila >= 0 && fila < filas && !Cancelado; ++fila) {
            const qint64 r = Registro_Fila(fila);
            if (r >= 0 && Examinar(texto, r)) {
                Encontrado = true;
                m_controlador->Ir_A_Fila(fila);
                break;
            }
            ProgressBar->setValue(fila + 1);
            Atender_Eventos();
            // A list closed or reopened meanwhile leaves nothing to go on with.
            if (!Buscando || !m_controlador || !d->Active()) break;
        }
        if (!Encontrado && !Cancelado) ProgressBar->setValue(ProgressBar->maximum());
    } else {
        const qint64 total = d->RecordCount();
        // The bar takes an int, so a larger record count is cut to the largest int.
        ProgressBar->setRange(0, int(std::min<qint64>(total, std::numeric_limits<int>::max())));
        if (desde_inicio)
            d->First();
        else
            d->Next();
        ProgressBar->setValue(int(d->RecNo()));
        while (!d->Eof() && !Cancelado) {
            if (Examinar(texto, -1)) {
                Encontrado = true;
                break;
            }
            d->Next();
            ProgressBar->setValue(int(d->RecNo()));
            Atender_Eventos();
            if (!Buscando || !d->Active()) break;
        }
        if (d->Eof()) ProgressBar->setValue(ProgressBar->maximum());
    }
    Terminar_Busqueda();
}

void TFormBuscarTexto::Terminar_Busqueda() {
    // Several paths end a search: the loop, reject, FormClose and the exception handler. Clearing
    // Buscando before anything else lets the first one do the work and makes the others return
    // here.
    if (!Buscando) return;
    Buscando = false;
    tDataset* d = m_dataset;
    if (!Encontrado && d && d->Active()) {
        try {
            // Moves back only when there was no match; after a match the list stays on the record
            // found.
            d->GotoBookmark(m_marcador);
        } catch (const std::exception&) {
            // The record is gone (deleted meanwhile): the list stays where the search ended.
        }
        if (!Cancelado) Avisar_No_Encontrado();
    }
    // Balances the DisableControls made at the start of a dataset-wise search; a row-wise search
    // made none.
    if (d && m_controles_desactivados) d->EnableControls();
    m_controles_desactivados = false;
    m_marcador = tMarcador();
    m_registro_examinado = -1;
    PanelDatos->setEnabled(true);
    BtnAceptar->setEnabled(!cbTextoBuscado->currentText().isEmpty());
}

void TFormBuscarTexto::Avisar_No_Encontrado() {
    // The wording follows where the search began: only one that started at the first record can
    // say the text was not found at all, the others say "again".
    const bool desde_inicio = !m_repetir && chbBuscarDesdeInicio->isChecked();
    const QString donde = cbCampoBusqueda->currentIndex() <= 0
                              ? QStringLiteral("in any field")
                              : QStringLiteral("in field \"%1\"").arg(cbCampoBusqueda->currentText());
    const QString mensaje = desde_inicio ? QStringLiteral("The text \"%1\"\rhas not been found %2")
                                         : QStringLiteral("The text \"%1\"\rhas not been found again %2");
    // Both values go in with a single arg call, so a typed text that contains "%2" is shown as it
    // is and not replaced by the field.
    Avisar(QString(), mensaje.arg(cbTextoBuscado->currentText(), donde), taAdvertencia);
}

// Does nothing without a find window or a dataset. A list with no active grid view passes a null
// controller, which makes the search go through the dataset; an empty title makes Buscar take the
// name from the dataset's function.
void Buscar_Texto_Lista(tFormMdi& Lista, bool Repetir) {
    if (!FormBuscarTexto) return;
    tDataset* d = Lista.Ds ? Lista.Ds->DataSet() : nullptr;
    if (!d) return;
    tControladorDatos* controlador = nullptr;
    if (Lista.cxGrid && Lista.cxGrid->ActiveView()) controlador = Lista.cxGrid->ActiveView()->DataController();
    const QString titulo = qobject_cast<TFormConfig*>(&Lista) ? QStringLiteral("Table configuration") : QString();
    FormBuscarTexto->Buscar(d, Repetir, controlador, titulo);
}
