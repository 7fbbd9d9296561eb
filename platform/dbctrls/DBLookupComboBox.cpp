// The data-aware lookup combo.
#include "platform/dbctrls/DBLookupComboBox.h"

#include "platform/system/vista/IconoEstandar.h"
#include "platform/dbctrls/LookupSinLimpiar.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Fila.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/TextoEspanol.h"
#include "platform/dbctrls/EnlaceDatos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace {
bool Mismas_Claves(const QVariant& A, const QVariant& B) {
    if (!A.isValid() || A.isNull() || !B.isValid() || B.isNull()) return false;
    bool a = false, b = false;
    const qint64 x = A.toLongLong(&a), y = B.toLongLong(&b);
    if (a && b) return x == y;
    return A.toString() == B.toString();
}
}  // namespace

tDBLookupComboBox::tDBLookupComboBox(QWidget* Padre) : QComboBox(Padre), m_enlace(new tEnlaceDatos(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing filters the list to the names holding the text, whatever the case.
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    auto* limpiar = lineEdit()->addAction(Icono_Estandar(this, QStyle::SP_LineEditClearButton),
                                          QLineEdit::TrailingPosition);
    limpiar->setObjectName(QStringLiteral("AccLimpiarCombo"));
    connect(limpiar, &QAction::triggered, this, [this] {
        if (Editable_Combo()) Limpiar();
    });
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBLookupComboBox::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this, limpiar] {
        const bool editable = Editable_Combo();
        lineEdit()->setReadOnly(!editable);
        limpiar->setVisible(editable && !property(kPropiedadSinLimpiar).toBool());
    });
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int I) {
        if (m_cargando || I < 0) return;
        if (SetKeyValue(itemData(I))) Q_EMIT Cambiado();
    });
    lineEdit()->setReadOnly(true);
    limpiar->setVisible(false);
}

void tDBLookupComboBox::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBLookupComboBox::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBLookupComboBox::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

void tDBLookupComboBox::SetListSource(tFuenteDatos* Lista) {
    if (m_lista) disconnect(m_lista, nullptr, this, nullptr);
    m_lista = Lista;
    m_leido.Valido = false;
    // The list is read again when next needed, never while the dataset is moving or editing.
    auto sucia = [this] {
        m_lista_sucia = true;
        Cargar();
    };
    if (Lista) {
        connect(Lista, &tFuenteDatos::DatosCambiados, this, sucia);
        connect(Lista, &tFuenteDatos::EstadoCambiado, this, sucia);
    }
    m_lista_sucia = true;
    Cargar();
}

void tDBLookupComboBox::SetListField(const QString& Campos) {
    m_campo_lista = Campos;
    m_lista_sucia = true;
    m_leido.Valido = false;
    if (Campos.contains(QLatin1Char(';')) && !qobject_cast<QTreeView*>(view())) {
        auto* arbol = new QTreeView(this);
        arbol->setHeaderHidden(true);
        arbol->setRootIsDecorated(false);
        arbol->setAllColumnsShowFocus(true);
        setView(arbol);
    }
    Cargar();
}

QString tDBLookupComboBox::Campo_Mostrado() const { return m_campo_lista.section(QLatin1Char(';'), 0, 0); }

void tDBLookupComboBox::Refiltrar() {
    if (!m_lista_sucia && ClaveFiltro && m_clave_filtro_leida.isValid()) {
        const QVariant clave = ClaveFiltro();
        const bool nulas = clave.isNull() && m_clave_filtro_leida.isNull();
        if (nulas || Mismas_Claves(clave, m_clave_filtro_leida)) return;
    }
    m_lista_sucia = true;
    // Read now when it can be (a drop-down or typed completion sees the narrowed list at once).
    Asegurar_Lista();
}

void tDBLookupComboBox::SetDropDownWidth(int Ancho, const QList<int>& Anchos_Columnas) {
    m_ancho_lista = Ancho;
    m_anchos = Anchos_Columnas;
}

void tDBLookupComboBox::SetSorted(bool Ordenada) {
    m_ordenada = Ordenada;
    m_lista_sucia = true;
}

tDataset* tDBLookupComboBox::ListDataSet() const { return m_lista ? m_lista->DataSet() : nullptr; }

bool tDBLookupComboBox::Editable_Combo() const { return m_libre || m_enlace->Editable(); }

void tDBLookupComboBox::SetLibre(bool Libre) {
    m_libre = Libre;
    lineEdit()->setReadOnly(!Editable_Combo());
    if (auto* limpiar = findChild<QAction*>(QStringLiteral("AccLimpiarCombo")))
        limpiar->setVisible(Editable_Combo() && !property(kPropiedadSinLimpiar).toBool());
}


QVariant tDBLookupComboBox::KeyValue() const {
    if (m_libre) return m_clave_libre;
    tCampo* c = m_enlace->Field();
    return c && !c->IsNull() ? c->Value() : QVariant();
}

bool tDBLookupComboBox::SetKeyValue(const QVariant& Clave) {
    if (m_libre) m_clave_libre = Clave.isNull() ? QVariant() : Clave;
    const bool ok = m_libre || m_enlace->Escribir(Clave);
    Cargar();
    return ok;
}

void tDBLookupComboBox::Limpiar() {
    if (SetKeyValue(QVariant())) Q_EMIT Cambiado();
}

void tDBLookupComboBox::Restablecer() {
    Cargar();
    lineEdit()->selectAll();
}

int tDBLookupComboBox::Indice_Clave(const QVariant& Clave) const {
    for (int i = 0; i < count(); ++i)
        if (Mismas_Claves(itemData(i), Clave)) return i;
    return -1;
}

QString tDBLookupComboBox::Nombre_De_Clave(tDataset& Lista, const QVariant& Clave) {
    tBaseDatos* bd = Lista.Database();
    const quint64 generacion = bd && bd->Connected() ? bd->Conexion().Generacion() : 0;
    if (m_leido.Valido && m_leido.Lista == &Lista && m_leido.Version == Lista.Version() &&
        m_leido.Generacion == generacion && Mismas_Claves(m_leido.Clave, Clave))
        return m_leido.Texto;
    m_leido.Valido = false;
    QString texto;
    try {
        texto = Lista.Lookup(m_clave, Clave, Campo_Mostrado()).toString();
    } catch (const std::exception&) {
        // Shown empty, and asked again next time.
        return QString();
    }
    m_leido = {true, Clave, texto, &Lista, Lista.Version(), generacion};
    return texto;
}

void tDBLookupComboBox::Cargar() {
    // The bound record's dataset closed or gone: the next record's names are read afresh.
    if (!m_libre && !m_enlace->Field()) m_leido.Valido = false;
    const QVariant clave = KeyValue();
    QString texto;
    tDataset* d = ListDataSet();
    if (clave.isValid() && d && d->Active()) texto = Nombre_De_Clave(*d, clave);
    m_cargando = true;
    const int indice = Indice_Clave(clave);
    if (indice >= 0) {
        setCurrentIndex(indice);
    } else if (currentIndex() >= 0) {
        // A value whose row is not among the items read (the list is read when needed): the
        // combo would empty its text on the way, which tells the dialog the name went (its
        // buttons turn off under the focus). The text set below is what it shows.
        const QSignalBlocker b(this);
        setCurrentIndex(-1);
    }
    setEditText(texto);
    m_cargando = false;
    m_texto_mostrado = texto;
}

void tDBLookupComboBox::Asegurar_Lista() {
    tDataset* d = ListDataSet();
    if (!m_lista_sucia || !d || !d->Active() || d->State() != dsBrowse) return;
    m_lista_sucia = false;
    // A null value kept as such, yet valid: "read without a parent".
    m_clave_filtro_leida = ClaveFiltro ? ClaveFiltro() : QVariant();
    if (ClaveFiltro && !m_clave_filtro_leida.isValid()) m_clave_filtro_leida = QVariant(QMetaType::fromType<qint64>());
    const QString escrito = currentText();
    // The first key typed reads the list: it must still replace the selected name or go where
    // the cursor stands, so the edit's selection and cursor outlive the refill.
    QLineEdit* edicion = lineEdit();
    const int cursor = edicion ? edicion->cursorPosition() : 0;
    const int seleccion = edicion && edicion->hasSelectedText() ? edicion->selectionStart() : -1;
    const int largo = edicion ? int(edicion->selectedText().size()) : 0;
    m_cargando = true;
    // Reading the list changes no value: emptying and refilling it must not tell the dialog the
    // text went (its buttons would turn off under the focus).
    const QSignalBlocker bloqueo(this);
    clear();
    const QStringList campos = m_campo_lista.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<std::pair<QVariant, QStringList>> filas;
    const tMarcador marca = d->GetBookmark();
    d->DisableControls();
    try {
        for (d->First(); !d->Eof(); d->Next()) {
            tCampo* k = d->FindField(m_clave);
            if (!k) break;
            if (FiltroLista && !FiltroLista(*d)) continue;
            QStringList textos;
            for (const QString& n : campos) {
                tCampo* c = d->FindField(n);
                textos << (c ? c->AsString() : QString());
            }
            filas.emplace_back(k->Value(), textos);
        }
        if (marca.Valido()) d->GotoBookmark(marca);
    } catch (const std::exception&) {
        // A list that cannot be read offers what it got; the field is untouched.
    }
    if (m_ordenada)
        std::stable_sort(filas.begin(), filas.end(), [](const auto& A, const auto& B) {
            // The order the lists and the name indexes give: accents among their letters.
            return TextoEspanol::Comparar_Orden(A.second.value(0), B.second.value(0)) < 0;
        });
    auto* modelo = qobject_cast<QStandardItemModel*>(model());
    modelo->setColumnCount(std::max(1, int(campos.size())));
    for (const auto& [clave, textos] : filas) {
        QList<QStandardItem*> fila;
        for (const QString& t : textos) {
            auto* item = new QStandardItem(t);
            item->setEditable(false);
            fila << item;
        }
        if (fila.isEmpty()) fila << new QStandardItem();
        fila.first()->setData(clave, Qt::UserRole);
        modelo->appendRow(fila);
    }
    if (auto* arbol = qobject_cast<QTreeView*>(view()))
        for (int i = 0; i < m_anchos.size(); ++i) arbol->setColumnWidth(i, m_anchos.at(i));
    // The reading above is no change of the list: nobody must read it again for it.
    d->EnableControls();
    m_lista_sucia = false;
    setCurrentIndex(Indice_Clave(KeyValue()));
    setEditText(escrito);
    if (edicion) {
        // A selection made backwards keeps its cursor at its start.
        if (seleccion >= 0 && cursor == seleccion) edicion->setSelection(seleccion + largo, -largo);
        else if (seleccion >= 0) edicion->setSelection(seleccion, largo);
        else edicion->setCursorPosition(cursor);
    }
    m_cargando = false;
}

void tDBLookupComboBox::showPopup() {
    Asegurar_Lista();
    if (m_ancho_lista > 0) view()->setMinimumWidth(m_ancho_lista);
    QComboBox::showPopup();
}

QString tDBLookupComboBox::Primer_Nombre_Desde(const QString& Inicio) {
    const QString inicio = TextoEspanol::Mayusculas(Inicio);
    tDataset* d = ListDataSet();
    if (m_lista_sucia && m_ordenada && !FiltroLista && d && !Inicio.isEmpty()) {
        try {
            std::vector<tFila> filas;
            // Names that differ from Inicio in an accent sort among those that begin with it.
            if (d->Filas_Desde_Nombre(Campo_Mostrado(), Inicio, {Campo_Mostrado()}, 50, filas)) {
                for (const tFila& f : filas) {
                    const QString nombre = std::as_const(f)[0].toString();
                    if (TextoEspanol::Mayusculas(nombre).startsWith(inicio)) return nombre;
                }
                return QString();
            }
        } catch (const std::exception&) {
            // Read the list instead.
        }
    }
    Asegurar_Lista();
    for (int i = 0; i < count(); ++i)
        if (TextoEspanol::Mayusculas(itemText(i)).startsWith(inicio)) return itemText(i);
    return QString();
}

bool tDBLookupComboBox::Clave_De_Nombre(const QString& Texto, QVariant& Clave) {
    Clave = QVariant();
    tDataset* d = ListDataSet();
    if (FiltroLista || !d || !d->Active()) return false;
    try {
        std::vector<tFila> filas;
        // The names from Texto on in the name index's order: a name equal to it but for the
        // letter case comes among the first few.
        if (!d->Filas_Desde_Nombre(Campo_Mostrado(), Texto, {Campo_Mostrado(), m_clave}, 8, filas)) return false;
        for (const tFila& f : filas)
            if (std::as_const(f)[0].toString().compare(Texto, Qt::CaseInsensitive) == 0) {
                Clave = std::as_const(f)[1];
                break;
            }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void tDBLookupComboBox::focusInEvent(QFocusEvent* E) {
    // The list is not read for the focus alone: a key typed or the drop-down reads it.
    QComboBox::focusInEvent(E);
}

void tDBLookupComboBox::focusOutEvent(QFocusEvent* E) {
    QComboBox::focusOutEvent(E);
    // Focus going to the completer's own pop-up is still typing in the combo; so is focus going
    // to the combo's own drop-down list (its arrow clicked after a key): the text is settled
    // when the user picks from the list or leaves the combo, never by opening the list.
    if (E->reason() == Qt::PopupFocusReason) return;
    if (QWidget* nuevo = QApplication::focusWidget()) {
        if (view() && (nuevo == view() || view()->isAncestorOf(nuevo))) return;
        // A click on the dialog's Cancel takes the focus before it closes the dialog: the text
        // typed goes with the dialog, never offered as a new entry on the way out. Should the
        // dialog stay (its close asked and refused), the combo shows its field's value again
        // rather than a text the record does not hold.
        if (nuevo->property(kPropiedadDescarta).toBool()) {
            Cargar();
            return;
        }
    }
    // Tab (or any move on) while names are proposed under the edit takes the proposal, as Down
    // and Enter do: the part typed is a way to find a name, not a new one.
    if (!Tomar_Propuesta()) Confirmar_Texto();
}

void tDBLookupComboBox::keyPressEvent(QKeyEvent* E) {
    // Typing completes from the list, and the arrows move through it: read it first.
    if ((!E->text().isEmpty() && E->text().at(0).isPrint()) || E->key() == Qt::Key_Up || E->key() == Qt::Key_Down || E->key() == Qt::Key_PageUp ||
        E->key() == Qt::Key_PageDown) {
        Asegurar_Lista();
        if (!m_propuestas_oidas && completer()) {
            completer()->popup()->installEventFilter(this);
            m_propuestas_oidas = true;
        }
    }
    if ((E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter) && !(completer()->popup() &&
                                                                         completer()->popup()->isVisible())) {
        // Enter settles a typed text first; with nothing typed it goes on (a dialog's default button).
        if (Confirmar_Texto()) {
            E->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(E);
}

bool tDBLookupComboBox::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::KeyPress && completer() && Objeto == completer()->popup()) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && Tomar_Propuesta()) return true;
    }
    return QComboBox::eventFilter(Objeto, Evento);
}

bool tDBLookupComboBox::Tomar_Propuesta() {
    QCompleter* c = completer();
    QAbstractItemView* propuestas = c ? c->popup() : nullptr;
    if (!propuestas || !propuestas->isVisible()) return false;
    QModelIndex fila = propuestas->currentIndex();
    propuestas->hide();
    if (m_confirmando || m_cargando || !Editable_Combo()) return false;
    if (!fila.isValid()) {
        // A name typed whole is that name, even when longer names holding it are listed first.
        QVariant clave;
        const QString texto = currentText();
        if (Clave_De_Nombre(texto, clave) && clave.isValid()) {
            if (SetKeyValue(clave)) Q_EMIT Cambiado();
            return true;
        }
        for (int i = 0; i < count(); ++i)
            if (itemText(i).compare(texto, Qt::CaseInsensitive) == 0) {
                if (SetKeyValue(itemData(i))) Q_EMIT Cambiado();
                return true;
            }
        // Else the first name that begins with the text, else the first one holding it.
        QAbstractItemModel* lista = c->completionModel();
        const QString inicio = TextoEspanol::Mayusculas(texto);
        for (int i = 0; i < lista->rowCount() && !fila.isValid(); ++i)
            if (TextoEspanol::Mayusculas(lista->index(i, 0).data().toString()).startsWith(inicio)) fila = lista->index(i, 0);
        if (!fila.isValid()) fila = lista->index(0, 0);
    }
    if (!fila.isValid()) return false;
    // The completions are the combo's own rows: the key stands on each row's first column.
    const QVariant clave = fila.sibling(fila.row(), 0).data(Qt::UserRole);
    if (!clave.isValid()) {
        setEditText(fila.sibling(fila.row(), 0).data(Qt::DisplayRole).toString());
        return Confirmar_Texto();
    }
    if (SetKeyValue(clave)) Q_EMIT Cambiado();
    return true;
}

bool tDBLookupComboBox::Confirmar_Texto() {
    if (m_confirmando || m_cargando) return false;
    const QString texto = currentText();
    if (texto == m_texto_mostrado) return false;
    if (!Editable_Combo()) {
        Restablecer();
        return true;
    }
    if (texto.isEmpty()) {
        Limpiar();
        return true;
    }
    QVariant clave;
    if (!Clave_De_Nombre(texto, clave)) {
        Asegurar_Lista();
        for (int i = 0; i < count() && !clave.isValid(); ++i)
            if (itemText(i).compare(texto, Qt::CaseInsensitive) == 0) clave = itemData(i);
    }
    if (clave.isValid()) {
        if (SetKeyValue(clave)) Q_EMIT Cambiado();
        return true;
    }
    m_confirmando = true;
    try {
        if (OnNewLookupDisplayText) OnNewLookupDisplayText(*this, texto);
    } catch (...) {
        m_confirmando = false;
        Cargar();
        throw;
    }
    m_confirmando = false;
    // Created or not, the combo shows what its field holds now.
    Cargar();
    return true;
}
