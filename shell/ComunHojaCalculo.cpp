// The shared spreadsheet commands.
#include "shell/ComunHojaCalculo.h"

#include "data/CopiarCampos.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"
#include "shell/MenuAdjunto.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/grids/HojaCalculoGrid.h"
#include "shell/grids/InformesGrid.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {
// Carries out view, edit, delete and print for the spreadsheet attached to a record, and fills the
// read-only sheet shown beside a list. Menu actions pass through Ejecutar, which finds the active
// window's sheet and dataset and hands everything but printing to Comando_Hoja_Calculo. Editing
// goes through a callback held in g_editor, so Registrar_Editor_Hoja_Calculo must run before a
// spreadsheet can be opened. After a change the record is posted again before the caller's
// follow-up runs. tCargaHojaInfo separately delays loading while the user moves through records.
tEditorHojaCalculo g_editor;
std::function<bool()> g_abierto;
tComandosHojaCalculo* g_comandos = nullptr;
const QString kHoja = QStringLiteral("cxSSBook");

tVistaHoja* Hoja_De(QWidget* Ventana) { return Ventana ? Ventana->findChild<tVistaHoja*>(kHoja) : nullptr; }

int Funcion_De(tDataset* D) { return FormModuloDatos && D ? int(FormModuloDatos->Funcion_De_Dataset(D)) : 0; }

// Opens the blob table on first use and leaves it open for later calls; the result is null when
// there is no data module or table.
tDataset* Tabla_Blobs() {
    if (!FormModuloDatos || !FormModuloDatos->TblBlobs) return nullptr;
    if (!FormModuloDatos->TblBlobs->Active()) FormModuloDatos->TblBlobs->Open();
    return FormModuloDatos->TblBlobs;
}

// Posts the record again so the data module recomputes its spreadsheet flag; a read-only
// browse result goes through its live twin and takes the row back from it.
void Recalcular_Marca(tDataset* D) {
    // Only a dataset at rest in browse state is posted again, so an edit already in progress is
    // left alone.
    if (!D || !D->Active() || D->IsEmpty() || D->State() != dsBrowse || !D->FindField(QStringLiteral("fHojaCalc")))
        return;
    const tFlag antes = Opciones.fInfoSigueRegistro;
    // While this option is 0, Activar_Pestana_Con_Datos returns at once, so a scroll handler that
    // calls it during the repost cannot switch the visible page.
    Opciones.fInfoSigueRegistro = 0;
    // Restoring in a destructor covers the early returns and the rethrown exception alike.
    struct tRestaurar {
        tFlag v;
        ~tRestaurar() { Opciones.fInfoSigueRegistro = v; }
    } restaurar{antes};
    auto* q = dynamic_cast<tQuery*>(D);
    if (q && !q->RequestLive && FormModuloDatos) {
        auto* vivo = dynamic_cast<tQuery*>(Query_Vivo(*D, FormModuloDatos->Datasets()));
        if (!vivo) return;
        // Remembers whether the twin was already open, so that only a twin opened here is closed
        // at the end.
        const bool abierto = vivo->Active();
        if (!abierto) {
            FormModuloDatos->Asignar_Sql_Vivo(FormModuloDatos->Funcion_De_Dataset(D), TFormModuloDatos::meEditar, *vivo);
            vivo->Open();
        }
        const QVariant id = D->FieldByName(QStringLiteral("Id")).Value();
        if (vivo->Locate(QStringLiteral("Id"), {id})) {
            vivo->Edit();
            vivo->Post();
            D->Replicar_Registro(*vivo, id);
        }
        if (!abierto) vivo->Close();
        return;
    }
    D->Edit();
    try {
        D->Post();
    } catch (...) {
        // Leaves edit state before the error passes on; otherwise the dataset would stay half
        // edited.
        D->Cancel();
        throw;
    }
}
}  // namespace

void Registrar_Editor_Hoja_Calculo(tEditorHojaCalculo Editor, std::function<bool()> Abierto) {
    g_editor = std::move(Editor);
    g_abierto = std::move(Abierto);
}

// Single-user mode sets all rights bits (0xFF) and a lost connection clears them. Editar does not
// ask for Existe because editing also creates: with records, the modify right and no spreadsheet,
// Editar is true while Ver and Eliminar are false.
tAccionesHojaCalc Acciones_Hoja_Calc(bool Hay_Registros, bool Existe, bool Multiusuario, bool Conectado,
                                     quint8 Derechos) {
    const quint8 d = !Multiusuario ? quint8(0xFF) : (Conectado ? Derechos : quint8(0));
    const bool modificar = d & drModificar, imprimir = d & drImprimir;
    tAccionesHojaCalc a;
    a.Ver = Hay_Registros && Existe && modificar;
    a.Editar = Hay_Registros && modificar;
    a.Eliminar = Hay_Registros && Existe && modificar;
    a.Imprimir = Hay_Registros && Existe && imprimir;
    return a;
}

bool Abrir_Hoja_Calculo(int Modo, tDataset* Dataset) {
    if (!g_editor || (g_abierto && g_abierto())) return false;
    // Without a dataset Modo is ignored: the editor gets mode 1, no table, and 0 for function and
    // record.
    if (!Dataset) return g_editor(Id_Usuario_Actual, QString(), nullptr, &Texto_Cabecera_Informe, &Texto_Pie_Informe, 1,
                                  nullptr, 0, 0);
    const int id = Dataset->FieldByName(QStringLiteral("Id")).AsInteger();
    return g_editor(Id_Usuario_Actual, Titulo_Registro(Dataset), nullptr, &Texto_Cabecera_Informe, &Texto_Pie_Informe,
                    Modo, Tabla_Blobs(), Funcion_De(Dataset), id);
}

// Viewing returns false even when the editor opened, since nothing changed. A refused question, a
// blob not found or an unhandled mode also ends in false, without the repost or Despues.
bool Comando_Hoja_Calculo(int Modo, tDataset* Dataset, int Funcion, const std::function<void()>& Despues) {
    if (!Dataset || !Dataset->Active() || Dataset->IsEmpty()) return false;
    bool cambiado = false;
    if (Modo == 0) {
        Abrir_Hoja_Calculo(0, Dataset);
        return false;
    }
    if (Modo == 1) {
        cambiado = Abrir_Hoja_Calculo(Existe_Blob(2, Dataset) ? 1 : 2, Dataset);
    } else if (Modo == 3) {
        if (!Confirmar(QString(), QStringLiteral("Do you want to delete the spreadsheet?"), true, taConfirmacion, tbSiNo))
            return false;
        tDataset* blobs = Tabla_Blobs();
        const int funcion = Funcion ? Funcion : Funcion_De(Dataset);
        // The four fields together pick out one record's spreadsheet; the function number is
        // needed because records of different lists can share an Id.
        if (blobs && blobs->Locate(QStringLiteral("TipoBlob;pFuncion;pRegistro;sNombre"),
                                   {2, funcion, Dataset->FieldByName(QStringLiteral("Id")).AsInteger(), QString()},
                                   loCaseInsensitive)) {
            blobs->Delete();
            cambiado = true;
        }
    }
    if (!cambiado) return false;
    // Comes before Despues so that the callback already sees the recomputed row.
    Recalcular_Marca(Dataset);
    if (Despues) Despues();
    return true;
}

tComandosHojaCalculo::tComandosHojaCalculo(QWidget* Padre) : QObject(Padre) {
    setObjectName(QStringLiteral("ComandosHojaCalculo"));
    auto accion = [this](const char* Nombre, const QString& Texto, int Tag) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        Marcar_Texto_Programa(a);
        connect(a, &QAction::triggered, this, [this, a, Tag] {
            // The rights and the record are checked again when the command runs.
            Habilitar_Acciones();
            if (a->isEnabled()) Ejecutar_Protegido([this, Tag] { Ejecutar(Tag); });
        });
        return a;
    };
    AccVerHojaCalc = accion("AccVerHojaCalc", QStringLiteral("View spreadsheet"), 1);
    AccEditarHojaCalc = accion("AccEditarHojaCalc", QStringLiteral("Edit spreadsheet"), 2);
    AccEliminarHojaCalc = accion("AccEliminarHojaCalc", QStringLiteral("Delete spreadsheet"), 3);
    AccImprimirHojaCalc = accion("AccImprimirHojaCalc", QStringLiteral("Print spreadsheet"), 4);
    MenuHojaCalc = Crear_Menu_Adjunto(Padre, QStringLiteral("MenuHojaCalc"), AccVerHojaCalc, AccEditarHojaCalc,
                                      AccEliminarHojaCalc, AccImprimirHojaCalc);
    // The guarded pointer turns null if the menu is destroyed first, which makes the delete in the
    // destructor harmless.
    m_menu = MenuHojaCalc;
    connect(MenuHojaCalc, &QMenu::aboutToShow, this, &tComandosHojaCalculo::Habilitar_Acciones);
    g_comandos = this;
}

tComandosHojaCalculo::~tComandosHojaCalculo() {
    // A newer instance may have taken over the global pointer; only the registered one clears it.
    if (g_comandos == this) g_comandos = nullptr;
    delete m_menu.data();
}

tComandosHojaCalculo* tComandosHojaCalculo::Instancia() { return g_comandos; }

// With no active window, or one without a sheet, the default result disables all four actions. The
// blob lookup is skipped when the list has no records.
void tComandosHojaCalculo::Habilitar_Acciones() {
    tFormMdi* ventana = FormMdiActivo;
    tDataset* d = ventana && Hoja_De(ventana) ? ventana->Dataset() : nullptr;
    tAccionesHojaCalc a;
    if (d) {
        const bool hay = d->Active() && d->RecordCount() > 0;
        a = Acciones_Hoja_Calc(hay, hay && Existe_Blob(2, d), Es_Multiusuario(), Conectado_Servidor(), Derechos_Dataset(d));
    }
    AccVerHojaCalc->setEnabled(a.Ver);
    AccEditarHojaCalc->setEnabled(a.Editar);
    AccEliminarHojaCalc->setEnabled(a.Eliminar);
    AccImprimirHojaCalc->setEnabled(a.Imprimir);
}

// Returns true only when the record's spreadsheet changed, so printing gives false.
bool tComandosHojaCalculo::Ejecutar(int Tag) {
    tFormMdi* ventana = FormMdiActivo;
    tVistaHoja* hoja = Hoja_De(ventana);
    if (!hoja) return false;
    tDataset* d = ventana->Dataset();
    if (Tag == 4) {
        Informe_Hoja_Calculo(hoja, QStringLiteral("%1 [%2]").arg(QStringLiteral("DB Spreadsheet"), Titulo_Registro(d)),
                             nullptr, false, false);
        return false;
    }
    // Turns tags into modes: 1 becomes 0 (view), 2 becomes 1 (edit), and 3 becomes 3 (delete),
    // because mode 2 means a new spreadsheet to the editor.
    return Comando_Hoja_Calculo(Tag - 1 == 2 ? 3 : Tag - 1, d, Funcion_De(d), [d] {
        // Runs the handler for a record move although the record stayed the same, so that whatever
        // follows the record refreshes.
        if (d->AfterScroll) d->AfterScroll(*d);
    });
}

void Preparar_HojaCalc_Info(QWidget* Ventana) {
    tVistaHoja* hoja = Hoja_De(Ventana);
    if (!hoja || !hoja->Libro()) return;
    Hoja_Calculo_Solo_Lectura(*hoja->Libro(), true);
    hoja->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The instance is looked up at each click, so the menu request is ignored once the commands
    // object is gone.
    QObject::connect(hoja, &tVistaHoja::Menu_Celdas, hoja, [](const QPoint& Punto) {
        if (tComandosHojaCalculo* c = tComandosHojaCalculo::Instancia()) c->MenuHojaCalc->popup(Punto);
    });
}

tCargaHojaInfo::tCargaHojaInfo(tVistaHoja* Hoja, tDataset* Dataset) : QObject(Hoja), m_hoja(Hoja), m_dataset(Dataset) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &tCargaHojaInfo::Cargar);
}

// Starting a running timer restarts it: moves at 0, 100 and 200 ms give a single load at about 450
// ms.
void tCargaHojaInfo::Registro_Cambiado() { m_timer->start(); }

void tCargaHojaInfo::Cargar() {
    if (!m_hoja || !m_hoja->Libro()) return;
    tLibro& libro = *m_hoja->Libro();
    // Counts loads that only empty the sheet too, but not calls that end above for want of a sheet
    // or workbook.
    ++m_cargas;
    tDataset* d = m_dataset;
    if (!d || !d->Active() || d->IsEmpty() || !d->FindField(QStringLiteral("Id"))) {
        // Without a usable record the sheet is emptied, so the previous record's cells do not stay
        // on view.
        Vaciar_Hoja_Calculo(libro);
    } else {
        Ejecutar_Protegido([&] {
            Cargar_Hoja_Calculo(libro, Tabla_Blobs(), Funcion_De(d), d->FieldByName(QStringLiteral("Id")).AsInteger(),
                                QString());
        });
    }
    Hoja_Calculo_Solo_Lectura(libro, true);
    m_hoja->Seleccionar_Celda(0, 0);
}
