// The data-aware lookup combo: an editable combo bound to a key field (DataSource/DataField)
// that lists the records of a lookup dataset (ListSource), showing each one's ListField and
// storing its KeyField. Typing completes and filters the list. A typed text that names no
// record is handed, when the user leaves the combo or presses Enter, to the new-lookup-text
// handler (the lookup table's creation from a combo); whatever that does, the combo then shows
// what its field holds. Leaving it while the list of names holding the typed text is shown under
// it takes the name that list proposes instead. A clear button in the edit empties the field.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>
#include <functional>

class tDataset;
class tEnlaceDatos;
#include "platform/db/FuenteDatos.h"

// Set (true) on a dialog's button that discards what was typed (Cancel): the focus a click on it
// takes from a lookup combo does not offer the combo's typed text as a new entry.
inline constexpr char kPropiedadDescarta[] = "tevoDescarta";

class tDBLookupComboBox : public QComboBox {
    Q_OBJECT
   public:
    explicit tDBLookupComboBox(QWidget* Padre = nullptr);

    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }
    // The records offered.
    void SetListSource(tFuenteDatos* Lista);
    tFuenteDatos* ListSource() const { return m_lista; }
    tDataset* ListDataSet() const;
    void SetKeyField(const QString& Campo) {
        m_clave = Campo;
        m_leido.Valido = false;
    }
    const QString& KeyField() const { return m_clave; }
    // ";"-separated: the first is the text the combo shows, the others extra drop-down columns.
    void SetListField(const QString& Campos);
    const QString& ListField() const { return m_campo_lista; }
    // The drop-down's width and its columns' widths (0: as wide as the combo, no widths).
    void SetDropDownWidth(int Ancho, const QList<int>& Anchos_Columnas = {});
    // The list sorted ascending on its first column without regard to case (else the dataset's order).
    void SetSorted(bool Ordenada);

    // Without a field: the combo keeps the chosen key itself and may always be typed into (a
    // dialog's free choice from a list, as the value picker's name).
    void SetLibre(bool Libre);
    bool Libre() const { return m_libre; }
    // The key the bound field holds (invalid when null or unbound); a free combo's own key.
    QVariant KeyValue() const;
    // Puts Clave (invalid: null) into the bound field and shows its record; False when the
    // field may not be changed now.
    bool SetKeyValue(const QVariant& Clave);
    // Empties the field (the clear button).
    void Limpiar();
    // Drops what the user typed: the combo shows its field's value again, text selected.
    void Restablecer();
    // Settles a typed text as leaving the combo does: the record of that name (any case), an
    // empty field for an empty text, or the new-lookup-text handler. True when there was a typed
    // text to settle (not just what is shown already).
    bool Confirmar_Texto();
    // Settles the typed text by the list of completions shown under the edit, when it is shown:
    // the row the user moved to, else the record the text names whole, else the first listed
    // name that begins with the text, else the first listed. False (nothing done) when no such
    // list is shown.
    bool Tomar_Propuesta();
    // The text shown for the field's value.
    QString Texto_Mostrado() const { return m_texto_mostrado; }

    // Which rows of the list dataset this combo offers (all when empty): a combo narrows its own
    // list this way, leaving the shared dataset unfiltered for every other window. Refiltrar
    // reads the list again after the rule's inputs changed.
    std::function<bool(tDataset& Fila)> FiltroLista;
    // What the rule's outcome depends on (the parent's key), when it can be told: Refiltrar keeps
    // a list read under the same value, the list dataset unchanged since.
    std::function<QVariant()> ClaveFiltro;
    void Refiltrar();
    // Whether the list's rows are read and offered (they are read when the combo drops down or
    // a key is typed into it, not before).
    bool Lista_Leida() const { return !m_lista_sucia; }
    // The first name of the list, in the combo's order, that begins with Inicio (without regard
    // to case); empty when none. A sorted combo over a table asks the engine for the few names
    // from Inicio on, served by the name index, rather than reading the list.
    QString Primer_Nombre_Desde(const QString& Inicio);

    // A text that names no record of the list (the combo and the text typed).
    std::function<void(tDBLookupComboBox& Combo, const QString& Texto)> OnNewLookupDisplayText;

    void showPopup() override;

   Q_SIGNALS:
    // The user changed the value (picked, typed, cleared).
    void Cambiado();

   protected:
    void focusInEvent(QFocusEvent* E) override;
    void focusOutEvent(QFocusEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    // Enter in the names proposed under the edit takes the proposal, as Tab does: the completer
    // alone would only close the list and leave the letters typed.
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Cargar();
    void Asegurar_Lista();
    // The key of the list's row named Texto (any letter case), asked of the engine by the name
    // index; False when the list cannot be asked that way (not a table, or narrowed by
    // FiltroLista), and then Clave says nothing.
    bool Clave_De_Nombre(const QString& Texto, QVariant& Clave);
    QString Campo_Mostrado() const;
    int Indice_Clave(const QVariant& Clave) const;
    // The name shown for Clave: the one read last while nothing can have changed it since, else
    // asked of the list by the key. Every notice of the edited record (its open, each state
    // change, the post) shows the name again, and a record dialog has some twenty combos.
    QString Nombre_De_Clave(tDataset& Lista, const QVariant& Clave);
    // The name read last, and what it was read under: the list's data version and the writes
    // through its connection then (any write may have renamed or removed the row, however it
    // was made: the list's own dataset, a dialog's statement, an entry created from a combo).
    // It is forgotten whenever the bound record's dataset is closed or changed, so each run of
    // a record dialog reads its names once, fresh.
    struct tNombreLeido {
        bool Valido = false;
        QVariant Clave;
        QString Texto;
        const tDataset* Lista = nullptr;
        quint64 Version = 0;
        quint64 Generacion = 0;
    };
    tNombreLeido m_leido;
    tEnlaceDatos* m_enlace;
    QPointer<tFuenteDatos> m_lista;
    QString m_clave = QStringLiteral("Id");
    QString m_campo_lista = QStringLiteral("sNombre");
    QString m_texto_mostrado;
    int m_ancho_lista = 0;
    QList<int> m_anchos;
    bool m_ordenada = false;
    bool m_cargando = false;
    bool m_lista_sucia = true;
    // ClaveFiltro's value when the list was last read (invalid: read without it).
    QVariant m_clave_filtro_leida;
    bool m_confirmando = false;
    // The proposals' list is heard from the first key typed (it shows only after one).
    bool m_propuestas_oidas = false;
    bool m_libre = false;
    QVariant m_clave_libre;
    bool Editable_Combo() const;
};
