// The address book's edit dialog: publishers, authors, contacts, shops and manufacturers, five
// kinds of one table (BdAgenda) told apart by their function number. It is the lookup dialog
// with the whole address: codes, telephones with their dial buttons, e-mail and web addresses
// with buttons that open them, the postal address with its country, and the notes. A new record
// (never a copy) starts with the town, province and country the options give for new entries.
#pragma once

#include "catalogues/reference/EditarReferencia.h"

class QToolButton;
class tDBLookupComboBox;

class TFormEditarAgenda : public TFormEditarReferencia {
    Q_OBJECT
   public:
    // Preparar_Ya: false for a derived dialog, which prepares (and is translated) as itself once
    // its own controls are there.
    TFormEditarAgenda(QWidget* Propietario, quint8 Funcion, bool Preparar_Ya = true);
    // Creates an entry of kind Funcion (6, 9, 25, 27 or 35) from a name typed into a combo: a
    // fresh dialog opened in mode new with the name; the combo shows the entry once it is added.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, quint8 Funcion);

    void BtnAceptarClick() override;
    // The dial buttons: the number of their own edit, the entry's name as the party called.
    void BtnTfnoClick(QToolButton* Boton);
    void BtnMailClick();
    void BtnWebClick();

    QLabel *LblCodigoCliente = nullptr, *LblTelefono = nullptr, *LblMovil = nullptr, *LblFax = nullptr,
           *LblEmail = nullptr, *LblWeb = nullptr, *LblContacto = nullptr, *LblNif = nullptr,
           *LblDireccion = nullptr, *LblCodigo = nullptr, *LblPoblacion = nullptr, *LblProvincia = nullptr,
           *LblPais = nullptr;
    tDBEdit *edCodigoCliente = nullptr, *edTelefono = nullptr, *edMovil = nullptr, *edFax = nullptr,
            *edEmail = nullptr, *edWeb = nullptr, *edContacto = nullptr, *edNif = nullptr, *edCodigo = nullptr,
            *edPoblacion = nullptr, *edProvincia = nullptr;
    tDBMemo* mDireccion = nullptr;
    tDBLookupComboBox* luPais = nullptr;
    QToolButton *BtnTfno = nullptr, *BtnMovil = nullptr, *BtnFax = nullptr, *BtnMail = nullptr, *BtnWeb = nullptr;

   protected:
    void FormShow() override;
    void Registro_Nuevo(bool Copia) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};

