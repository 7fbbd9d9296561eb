// The list-window base and its registry by function number.
#include "shell/FormMdi.h"

#include "data/ModuloDatos.h"
#include "platform/db/FuenteDatos.h"
#include "shell/Comun.h"
#include "shell/ListasFunciones.h"
#include "shell/Principal.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <map>

namespace {
std::map<quint8, tFormMdi::tCreador>& Registro() {
    static std::map<quint8, tFormMdi::tCreador> r;
    return r;
}

QColor Color_Windows(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
}  // namespace

tDataset* Dataset_Funcion(quint8 Funcion) {
    return FormModuloDatos ? FormModuloDatos->Dataset_De_Funcion(Funcion) : nullptr;
}

tFormMdi::tFormMdi(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : QDialog(Propietario), tFormBase(this), pFuncion(Funcion), iImagen(Imagen), fModal(Modal) {
    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    Ds->SetDataSet(Dataset_Funcion(Funcion));
}

tFormMdi::~tFormMdi() {
    // Nobody may go on addressing the shared commands to a window that is gone.
    if (FormMdiActivo == this) FormMdiActivo = nullptr;
}

void tFormMdi::Habilitar_Acciones(int) {}

QMenu* tFormMdi::Fusionar_Menu() { return nullptr; }

void tFormMdi::FormShow() { FormMdiActivo = this; }

void tFormMdi::Registrar(quint8 Funcion, tCreador Creador) { Registro()[Funcion] = std::move(Creador); }

bool tFormMdi::Registrado(quint8 Funcion) { return Registro().count(Funcion) != 0; }

tFormMdi* tFormMdi::Crear(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) {
    const auto i = Registro().find(Funcion);
    if (i == Registro().end()) return nullptr;
    return i->second(Propietario, Funcion, Imagen, Modal);
}

tFormMdiProvisional::tFormMdiProvisional(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormMdiProvisional"));
    const QString nombre = Lista_Funciones.value(Funcion & 0x7F);
    setWindowTitle(nombre);
    Marcar_Texto_Programa(this);

    auto* titulo = new QLabel(nombre, this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    Marcar_Texto_Programa(titulo);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    titulo->setMargin(6);
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, Color_Windows(Colores_Funciones[size_t(Funcion & 0x7F) % Colores_Funciones.size()]));
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    titulo->setPalette(p);

    // Where the list's grid goes once the catalogue's own window replaces this one.
    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("PanelLista"));
    marco->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->addWidget(titulo);
    disposicion->addWidget(marco, 1);

    m_menu = new QMenu(nombre, this);
    m_menu->setObjectName(QStringLiteral("MenuModulo"));
    Marcar_Texto_Programa(m_menu);
    // The one module command that exists before the catalogue's own: closing this window.
    if (FormPrincipal && FormPrincipal->AccCerrarFuncion) m_menu->addAction(FormPrincipal->AccCerrarFuncion);

    Preparar_Formulario();
}

void tFormMdiProvisional::Habilitar_Acciones(int Num_Registros) {
    tFormMdi::Habilitar_Acciones(Num_Registros);
    if (FormPrincipal) FormPrincipal->Habilitar_Acciones_Busqueda();
}

QMenu* tFormMdiProvisional::Fusionar_Menu() { return m_menu; }

void Registrar_Modulos_Provisionales() {
    for (quint8 f = 1; f <= 5; ++f) {
        if (tFormMdi::Registrado(f)) continue;
        tFormMdi::Registrar(f, [](QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) -> tFormMdi* {
            return new tFormMdiProvisional(Propietario, Funcion, Imagen, Modal);
        });
    }
}
