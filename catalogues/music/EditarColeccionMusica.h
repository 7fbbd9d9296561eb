// The music collection editor (function 47): the lookup tables' dialog with the collection's
// edition date, style, record label, number of discs and price, whose style, label and price
// are the defaults of the collection's albums. The names typed into the style and the label
// are added to the music styles and to the music contacts as record labels after a save.
#pragma once

#include "catalogues/reference/EditarReferencia.h"

class QToolButton;
class tBotonFecha;

class TFormEditarColeccionMusica : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarColeccionMusica(QWidget* Padre = nullptr);
    // A collection from a name typed into an album's collection combo: a fresh dialog in mode
    // new with the name; the combo shows it once it is added.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto);

    void BtnAceptarClick() override;

    bool Bds_Aux_Modificadas = false;
    QChar Tecla_Seleccion;
    QLabel *LblFechaEdicion = nullptr, *LblEstilo = nullptr, *LblDiscografica = nullptr, *LblNumDiscos = nullptr,
           *LblPrecio = nullptr;
    tDBEdit *edFechaEdicion = nullptr, *edEstilo = nullptr, *edDiscografica = nullptr, *edNumDiscos = nullptr,
            *edPrecio = nullptr;
    tBotonFecha* BtnFechaEdicion = nullptr;
    QToolButton *BtnSelecEstilo = nullptr, *BtnSelecDiscografica = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Abrir_Selector(QToolButton* Boton, QChar Tecla);
    Qt::Alignment m_alineacion_precio;
};
