// The thirteen lookup tables as named windows: each member's edit dialog (TFormEditarIdioma
// and the like) and list window (TFormIdiomas and the like) on the shared frames, with the
// member's routine that creates a record from a name typed into a lookup combo.
#pragma once

#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/ListaReferencia.h"

#include <functional>

class tDBLookupComboBox;

// The edit dialog of a member's function number, also of a group, an address-book kind, the
// file types or a lookup another catalogue registered (null for another number).
TFormEditarReferencia* Crear_Editor_Referencia(quint8 Funcion, QWidget* Padre);
// A lookup table kept by another catalogue (the music collections) registers its edit dialog
// here, so that its rows are created from combos like the members' and this folder names none
// of that catalogue's classes.
void Registrar_Editor_Referencia(quint8 Funcion, std::function<TFormEditarReferencia*(QWidget*)> Crear);
// Creates a record of the member from a combo's typed name: a fresh dialog opened in mode new
// with the name (and, for topics and collections, the parent's name to preselect); the combo
// shows the record once it is added. The dialog is freed whatever happens.
void Crear_Desde_Combo_Referencia(quint8 Funcion, tDBLookupComboBox& Combo, const QString& Texto,
                                  const QString& Nombre_Padre = QString());
// Registers the thirteen list windows by function number, so the menus open them, and the
// windows of the groups, the address book and the file types.
void Registrar_Tablas_Referencia();

class TFormEditarMateria : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarMateria(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(10, Combo, Texto);
    }
};
class TFormMaterias : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormMaterias(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarTema : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarTema(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, const QString& Nombre_Padre) {
        Crear_Desde_Combo_Referencia(11, Combo, Texto, Nombre_Padre);
    }
};
class TFormTemas : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormTemas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarColeccion : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarColeccion(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, const QString& Nombre_Padre) {
        Crear_Desde_Combo_Referencia(8, Combo, Texto, Nombre_Padre);
    }
};
class TFormColecciones : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormColecciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarFormato : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarFormato(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(7, Combo, Texto);
    }
};
class TFormFormatos : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormFormatos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarNivel : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarNivel(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(13, Combo, Texto);
    }
};
class TFormNiveles : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormNiveles(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarValoracion : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarValoracion(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(14, Combo, Texto);
    }
};
class TFormValoraciones : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormValoraciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarIdioma : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarIdioma(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(12, Combo, Texto);
    }
};
class TFormIdiomas : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormIdiomas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarTipoSoporte : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarTipoSoporte(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(17, Combo, Texto);
    }
};
class TFormTipoSoporte : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormTipoSoporte(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarEncuadernacion : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarEncuadernacion(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(24, Combo, Texto);
    }
};
class TFormEncuadernacion : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormEncuadernacion(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarPais : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarPais(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(26, Combo, Texto);
    }
};
class TFormPaises : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormPaises(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarPlataforma : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarPlataforma(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(33, Combo, Texto);
    }
};
class TFormPlataformas : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormPlataformas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarTipoPrograma : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarTipoPrograma(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(34, Combo, Texto);
    }
};
class TFormTipoPrograma : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormTipoPrograma(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

class TFormEditarTipoLicencia : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarTipoLicencia(QWidget* Padre = nullptr);
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
        Crear_Desde_Combo_Referencia(36, Combo, Texto);
    }
};
class TFormTipoLicencia : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormTipoLicencia(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};


// The groups' and the address book's dialogs, with their creation from a combo by kind.
#include "catalogues/reference/EditarAgenda.h"
#include "catalogues/reference/EditarGrupo.h"
