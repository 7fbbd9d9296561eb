// The filter bar of a plain list window that narrows its table by one lookup and by a state (the
// loans by kind of item, the articles by magazine type): the lookup combo and the state combo,
// each with its stepper and its remove button. Picking an entry (or stepping to it) applies the
// filters; a remove button, when the window allows, empties its combo and applies; Backspace or
// Delete in a combo presses its remove button; Enter in the lookup closes its list and applies.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QToolBar;
class QToolButton;
class TImgComboBox;
class tComboFiltroLookup;
class tComboUpDn;
class tFormMdi;
class tFuenteDatos;

struct tDefFiltrosLista {
    QString Nombre;         // the lookup's name: "luFuncion", "BtnSupFiltroFuncion", "LblFuncion"
    QString Etiqueta;       // the lookup's label (design text)
    QString Hint;           // the lookup's hint
    QString Hint_Suprimir;  // its remove button's hint
    tFuenteDatos* Lista = nullptr;
    QStringList Estados;    // the state entries (program texts, already English)
    // The picture of each entry: its index in the shared state pictures (none: no pictures).
    QList<int> Imagenes_Estados;
};

class tFiltrosLista : public QObject {
    Q_OBJECT
   public:
    // Makes the bar "ToolBarFiltros2" on Ventana; Aplicar is the window's filter routine.
    tFiltrosLista(tFormMdi* Ventana, const tDefFiltrosLista& Def, std::function<void()> Aplicar);

    // The lookup's key, -1 while it shows nothing; the state's index, -1 while none shows.
    qint64 Clave() const;
    int Estado() const;
    // The state entries put in (once) and none chosen, as the window's show step does.
    void Preparar_Estados();
    // The remembered choices put back as the user choosing them would; True when one was.
    bool Restaurar(qint64 Clave, int Estado);
    // Any open drop-down closed (the window closing).
    void Cerrar_Listas();

    void LookupClick();
    void EstadoClick();
    void SupLookupClick();
    void SupEstadoClick();

    QToolBar* Barra = nullptr;
    tComboFiltroLookup* Lookup = nullptr;
    TImgComboBox* cbEstado = nullptr;
    tComboUpDn *UpDn1 = nullptr, *UpDn2 = nullptr;
    QToolButton *BtnSupLookup = nullptr, *BtnSupEstado = nullptr;

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    tFormMdi* m_ventana;
    QStringList m_estados;
    std::function<void()> m_aplicar;
};
