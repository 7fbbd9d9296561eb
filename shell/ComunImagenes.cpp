// The shared picture commands, the picture routines and the marks of the information pages.
#include "shell/ComunImagenes.h"

#include "data/CopiarCampos.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"
#include "base/ListasFunciones.h"
#include "shell/MenuAdjunto.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/grids/InformesGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>

namespace {
tComandosImagen* g_comandos = nullptr;
const QString kCampoImagen = QStringLiteral("Imagen");

// The picture of a list window's information page.
tImagen* Control_Imagen(QWidget* Ventana) { return Ventana ? Ventana->findChild<tImagen*>(kCampoImagen) : nullptr; }

tDataset* Dataset_Lista(tFormMdi* Ventana) {
    return Ventana && Ventana->Ds ? Ventana->Ds->DataSet() : nullptr;
}

// The live twin to write through when the list holds a read-only result, with the SQL of the
// list's condition so that the record shown is in it; null when the list is editable itself.
tDataset* Vivo_De(tDataset* Dataset) {
    auto* q = dynamic_cast<tQuery*>(Dataset);
    if (!q || q->RequestLive || !FormModuloDatos) return nullptr;
    auto* vivo = dynamic_cast<tQuery*>(Query_Vivo(*Dataset, FormModuloDatos->Datasets()));
    if (vivo && !vivo->Active())
        FormModuloDatos->Asignar_Sql_Vivo(FormModuloDatos->Funcion_De_Dataset(Dataset), TFormModuloDatos::meEditar,
                                          *vivo);
    return vivo;
}

// Runs a change of the current record's picture on the dataset, or on its live twin positioned
// on the same record (opened for the purpose and closed again), then copies the row into the
// list and refreshes the list as after a move. Cambio edits the record it is given and returns
// whether it changed it; a failure cancels the edit and passes on.
}  // namespace

bool Cambiar_Imagen_Registro(tDataset* Dataset, const std::function<bool(tDataset&)>& Cambio) {
    if (!Dataset || !Dataset->Active() || Dataset->IsEmpty()) return false;
    tDataset* destino = Dataset;
    bool abierto_aqui = false;
    // A read-only result that is no module list's: a live query on its table, on the same record.
    std::unique_ptr<tQuery> propio;
    tDataset* vivo = Vivo_De(Dataset);
    auto* q = dynamic_cast<tQuery*>(Dataset);
    if (!vivo && q && !q->ResultIsLive() && !q->Tabla_Sql().isEmpty() && q->Database()) {
        propio = std::make_unique<tQuery>(*q->Database(), QStringLiteral("QryImagenVivo"));
        propio->SQL = QStringList{QStringLiteral("select * from ") + q->Tabla_Sql()};
        propio->RequestLive = true;
        vivo = propio.get();
    }
    if (vivo && vivo != Dataset) {
        const QVariant clave = Dataset->FieldByName(QStringLiteral("Id")).Value();
        if (!vivo->Active()) {
            vivo->Open();
            abierto_aqui = true;
        }
        if (!vivo->Locate(QStringLiteral("Id"), {clave})) {
            if (abierto_aqui) vivo->Close();
            return false;
        }
        destino = vivo;
    }
    struct tCierre {
        tDataset* d;
        bool cerrar;
        ~tCierre() {
            if (!d->Active()) return;
            if (d->State() == dsEdit || d->State() == dsInsert) d->Cancel();
            if (cerrar) d->Close();
        }
    } cierre{destino, abierto_aqui};
    destino->Edit();
    if (!Cambio(*destino)) {
        destino->Cancel();
        return false;
    }
    destino->Post();
    if (destino != Dataset) Dataset->Replicar_Registro(*destino, destino->FieldByName(QStringLiteral("Id")).Value());
    if (Dataset->AfterScroll) Dataset->AfterScroll(*Dataset);
    return true;
}

namespace {
// The marks are small images in the tab: a page with data shows it, a page without none. One
// icon for every mark, so that a tab marked again shows the icon it showed before (a tab bar
// keeps its drawing by the icons it shows).
QIcon Icono_Marca() {
    static const QIcon* icono = [] {
        QPixmap p(4, 4);
        p.fill(QColor(0, 0, 128));
        return new QIcon(p);
    }();
    return *icono;
}
constexpr const char* kPropiedadMarca = "tevoPestanaMarcada";
}  // namespace

tAccionesImagen Acciones_Imagen(bool Hay_Registros, bool Hay_Imagen, bool Multiusuario, bool Conectado,
                                quint8 Derechos) {
    const quint8 d = !Multiusuario ? quint8(0xFF) : (Conectado ? Derechos : quint8(0));
    const bool modificar = d & drModificar, imprimir = d & drImprimir;
    tAccionesImagen a;
    a.Ver = Hay_Registros;
    a.Anadir = Hay_Registros && !Hay_Imagen && modificar;
    a.Eliminar = Hay_Registros && Hay_Imagen && modificar;
    a.Imprimir = Hay_Registros && Hay_Imagen && imprimir;
    return a;
}

bool Puede_Modificar_Imagenes(tDataset* Dataset) {
    if (!Es_Multiusuario() || !Conectado_Servidor()) return true;
    return Derechos_Dataset(Dataset) & drModificar;
}

void Mostrar_Imagen_Registro(tDataset* Dataset, tImagen* Imagen, QLabel* Etiqueta, bool Poner_Hint) {
    if (!Imagen) return;
    tCampo* c = Dataset && Dataset->Active() ? Dataset->FindField(kCampoImagen) : nullptr;
    const bool hay = c && !Dataset->IsEmpty() && !c->IsNull();
    const QByteArray bytes = hay ? c->Value().toByteArray() : QByteArray();
    if (Poner_Hint) Marcar_Texto_Programa(Imagen);
    if (Poner_Hint)
        Imagen->setToolTip(hay ? QStringLiteral("Image (%1 bytes)").arg(bytes.size()) : QStringLiteral("Image"));
    if (Etiqueta) Etiqueta->setText(QStringLiteral("Image size: %1 bytes").arg(bytes.size()));
    if (!hay) {
        Imagen->Clear();
        return;
    }
    try {
        Imagen->SetImagen(Decodificar_Imagen(bytes));
    } catch (const tErrorImagen&) {
        Imagen->Clear();
    }
}

void Cargar_Imagen_Fichero(tDataset& Dataset, const QString& Fichero, tImagen* Imagen, QLabel* Etiqueta) {
    QFile f(Fichero);
    // The file is read once, with a bound: a picture within the limits is far below it.
    constexpr qint64 TAMANO_MAXIMO = 512LL * 1024 * 1024;
    if (!f.open(QIODevice::ReadOnly))
        throw tErrorImagen(QStringLiteral("The file %1 cannot be read: %2").arg(Fichero, f.errorString()).toStdString());
    if (f.size() > TAMANO_MAXIMO) throw tErrorImagen("The file is too large for a picture.");
    const QByteArray datos = f.readAll();
    // Decoded before anything is written: a file that is no sound picture leaves the record as it was.
    const QImage imagen = Decodificar_Imagen(datos);
    const QByteArray guardar = Es_Jpeg(datos) ? datos : Codificar_Jpeg(imagen, CALIDAD_JPEG_CAMPO);
    Dataset.FieldByName(kCampoImagen).SetValue(guardar);
    if (Imagen) Imagen->SetImagen(imagen);
    if (Etiqueta) Etiqueta->setText(QStringLiteral("Image size: %1 bytes").arg(guardar.size()));
}

QString Carpeta_Inicial_Imagenes() {
    const QString ultima = Opciones.sDirImagenes.Texto();
    if (Opciones.fRecordarParametros && !ultima.isEmpty() && QFileInfo(ultima).isDir())
        return Directorio_Inicial(ultima, QString());
    return Carpeta_Ejecutable();
}

void Recordar_Carpeta_Imagenes(const QString& Fichero) {
    const QString carpeta = QDir::toNativeSeparators(QFileInfo(Fichero).absolutePath());
    if (carpeta.size() <= 255) Opciones.sDirImagenes = carpeta;
}

bool Cargar_Imagen_Registro(tDataset& Dataset, tImagen* Imagen, QLabel* Etiqueta) {
    const QString titulo = QStringLiteral("Select an image");
    const QString carpeta = Carpeta_Inicial_Imagenes();
    QWidget* padre = QApplication::activeWindow();
    const QString fichero = Dialogo_Abrir_Imagen
                                ? Dialogo_Abrir_Imagen(padre, titulo, carpeta, Filtro_Formatos_Imagen())
                                : QFileDialog::getOpenFileName(padre, titulo, carpeta, Filtro_Formatos_Imagen());
    if (fichero.isEmpty() || !QFileInfo::exists(fichero)) return false;
    Recordar_Carpeta_Imagenes(fichero);
    try {
        Cargar_Imagen_Fichero(Dataset, fichero, Imagen, Etiqueta);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("Error reading a picture"));
        return false;
    }
    return true;
}

int Marca_Pestana(tDataset* Dataset, const QString& Nombre_Pagina, const QString& Campo) {
    if (Nombre_Pagina.compare(QLatin1String("tsHojaCalc"), Qt::CaseInsensitive) == 0) return Existe_Blob(2, Dataset);
    tCampo* c = Dataset ? Dataset->FindField(Campo) : nullptr;
    if (!c) return -1;
    if (c->IsNull()) return 0;
    const QVariant v = c->Value();
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort: return v.toDouble() != 0 ? 1 : 0;
        default: return 1;
    }
}

void Marcar_Pestana_Datos(tDataset* Dataset, QTabWidget* Paginas, QWidget* Pagina, const QString& Campo) {
    if (!Dataset || !Dataset->Active() || !Paginas || !Pagina) return;
    const int i = Paginas->indexOf(Pagina);
    if (i < 0) return;
    const int marca = Marca_Pestana(Dataset, Pagina->objectName(), Campo);
    if (marca < 0) return;
    Marcar_Pestana(Paginas, Pagina, marca == 1);
}

void Marcar_Pestana(QTabWidget* Paginas, QWidget* Pagina, bool Marcada) {
    const int i = Paginas && Pagina ? Paginas->indexOf(Pagina) : -1;
    if (i < 0) return;
    // A tab's icon set again lays the tab bar out and paints it again: stepping through the
    // records changes it only where the mark changes.
    // Nor is a tab without an icon given none again (a window's first record unmarks each).
    const QVariant antes = Pagina->property(kPropiedadMarca);
    if (antes.isValid() && antes.toBool() == Marcada && Paginas->tabIcon(i).isNull() != Marcada) return;
    if (Marcada || !Paginas->tabIcon(i).isNull()) Paginas->setTabIcon(i, Marcada ? Icono_Marca() : QIcon());
    Pagina->setProperty(kPropiedadMarca, Marcada);
}

bool Pestana_Marcada(const QTabWidget* Paginas, int Indice) {
    const QWidget* p = Paginas ? Paginas->widget(Indice) : nullptr;
    return p && p->property(kPropiedadMarca).toBool();
}

namespace {
// The data pages, in the order the first one with data is looked for.
const QStringList& Orden_Paginas_Datos() {
    static const QStringList orden = {QStringLiteral("tsDescripcion"), QStringLiteral("tsNotas"),
                                      QStringLiteral("tsHistorial"),   QStringLiteral("tsDocRtf"),
                                      QStringLiteral("tsHojaCalc"),    QStringLiteral("tsDocumento"),
                                      QStringLiteral("tsImagen")};
    return orden;
}
}  // namespace

int Pagina_Con_Datos(const QStringList& Nombres, const QVector<bool>& Marcadas, int Activa) {
    const QStringList& orden = Orden_Paginas_Datos();
    if (Activa < 0 || Activa >= Nombres.size() || Activa >= Marcadas.size()) return Activa;
    if (!orden.contains(Nombres.at(Activa), Qt::CaseInsensitive) || Marcadas.at(Activa)) return Activa;
    for (const QString& n : orden) {
        for (int i = 0; i < Nombres.size() && i < Marcadas.size(); ++i)
            if (Nombres.at(i).compare(n, Qt::CaseInsensitive) == 0 && Marcadas.at(i)) return i;
    }
    return Activa;
}

void Activar_Pestana_Con_Datos(tDataset* Dataset, QTabWidget* Paginas) {
    if (!Opciones.fInfoSigueRegistro || !Paginas || !Dataset) return;
    // Asked at every record stepped through: a page shown that is not a data page without data
    // stays, whatever the others hold.
    const QWidget* activa = Paginas->currentWidget();
    if (!activa || Pestana_Marcada(Paginas, Paginas->currentIndex()) ||
        !Orden_Paginas_Datos().contains(activa->objectName(), Qt::CaseInsensitive))
        return;
    QStringList nombres;
    QVector<bool> marcadas;
    for (int i = 0; i < Paginas->count(); ++i) {
        nombres << Paginas->widget(i)->objectName();
        marcadas << Pestana_Marcada(Paginas, i);
    }
    const int nueva = Pagina_Con_Datos(nombres, marcadas, Paginas->currentIndex());
    // The tab widget tells its change to whoever follows it, as the page control's change handler.
    if (nueva != Paginas->currentIndex()) Paginas->setCurrentIndex(nueva);
}

bool Existe_Blob(int Tipo, tDataset* Dataset) {
    if (!Dataset || !FormModuloDatos || !Dataset->Active() || Dataset->IsEmpty()) return false;
    const quint8 funcion = FormModuloDatos->Funcion_De_Dataset(Dataset);
    tCampo* id = Dataset->FindField(QStringLiteral("Id"));
    if (funcion == 0 || !id || id->IsNull() || !Dataset->Database()) return false;
    // Asked on every move through a list: one prepared statement on the owner's index, which
    // stops at the first attachment found.
    return Dataset->Database()
        ->Conexion()
        .Valor(QStringLiteral("select 1 from BdBlobs where pFuncion = ? and pRegistro = ? and TipoBlob = ? limit 1"),
               {int(funcion), id->AsInteger(), Tipo})
        .isValid();
}

void Preparar_Imagen_Info(QWidget* Ventana) {
    tImagen* imagen = Control_Imagen(Ventana);
    if (!imagen) return;
    imagen->SetProportional(true);
    imagen->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(imagen), imagen->parentWidget()}) {
        if (!w || w == Ventana) continue;
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, w, [w](const QPoint& Punto) {
            tComandosImagen* c = tComandosImagen::Instancia();
            if (c) c->MenuImagen->popup(w->mapToGlobal(Punto));
        });
    }
}

tComandosImagen::tComandosImagen(QWidget* Padre) : QObject(Padre) {
    setObjectName(QStringLiteral("ComandosImagen"));
    auto accion = [this](const char* Nombre, const QString& Texto, const std::function<void()>& Orden) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        Marcar_Texto_Programa(a);
        connect(a, &QAction::triggered, this, [this, a, Orden] {
            // The rights and the record are checked again when the command runs, not only when
            // the menu was shown.
            Habilitar_Acciones();
            if (a->isEnabled()) Ejecutar_Protegido(Orden);
        });
        return a;
    };
    AccVerImagen = accion("AccVerImagen", QStringLiteral("View image"), [this] { Ver(); });
    AccNuevaImagen = accion("AccNuevaImagen", QStringLiteral("Add image"), [this] { Anadir(); });
    AccEliminarImagen = accion("AccEliminarImagen", QStringLiteral("Delete image"), [this] { Eliminar(); });
    AccImprimirImagen = accion("AccImprimirImagen", QStringLiteral("Print image"), [this] { Imprimir(); });
    MenuImagen = Crear_Menu_Adjunto(Padre, QStringLiteral("MenuImagen"), AccVerImagen, AccNuevaImagen,
                                    AccEliminarImagen, AccImprimirImagen);
    m_menu = MenuImagen;
    connect(MenuImagen, &QMenu::aboutToShow, this, &tComandosImagen::Habilitar_Acciones);
    g_comandos = this;
}

tComandosImagen::~tComandosImagen() {
    if (g_comandos == this) g_comandos = nullptr;
    delete m_menu.data();
}

tComandosImagen* tComandosImagen::Instancia() { return g_comandos; }

void tComandosImagen::Habilitar_Acciones() {
    tDataset* d = Dataset_Lista(FormMdiActivo);
    tAccionesImagen a;
    if (d) {
        const bool hay = d->Active() && !d->IsEmpty();
        tCampo* c = hay ? d->FindField(kCampoImagen) : nullptr;
        a = Acciones_Imagen(hay, c && !c->IsNull(), Es_Multiusuario(), Conectado_Servidor(), Derechos_Dataset(d));
        // A list without pictures offers only the viewer, which says so.
        if (!d->FindField(kCampoImagen)) a.Anadir = a.Eliminar = a.Imprimir = false;
    }
    // The viewer also tells, with no list, that there are no pictures to show.
    AccVerImagen->setEnabled(bool(Ver_Imagenes) && (a.Ver || !d));
    AccNuevaImagen->setEnabled(a.Anadir);
    AccEliminarImagen->setEnabled(a.Eliminar);
    AccImprimirImagen->setEnabled(a.Imprimir && bool(Imprimir_Imagen));
}

void tComandosImagen::Ver() {
    if (!Ver_Imagenes) return;
    tFormMdi* ventana = FormMdiActivo;
    tDataset* d = Dataset_Lista(ventana);
    if (!ventana || !d) {
        Ver_Imagenes(nullptr, QString(), QString(), kCampoImagen, Texto_Cabecera_Informe(), Texto_Pie_Informe(), false);
        return;
    }
    const quint8 funcion = FormModuloDatos ? FormModuloDatos->Funcion_De_Dataset(d) : quint8(ventana->pFuncion & 0x7F);
    const QString plural = Lista_Funciones.value(funcion);
    Ver_Imagenes(ventana->Ds, QStringLiteral("[") + plural + QStringLiteral(": %s]"),
                 TFormModuloDatos::Campo_Titulo(funcion), kCampoImagen, Texto_Cabecera_Informe(), Texto_Pie_Informe(),
                 Puede_Modificar_Imagenes(d));
}

bool tComandosImagen::Anadir() {
    tFormMdi* ventana = FormMdiActivo;
    tDataset* d = Dataset_Lista(ventana);
    if (!d) return false;
    // An auto-sizing control: the whole picture is stored, whatever the list's control measures.
    tImagen temporal;
    temporal.SetAutoSize(true);
    const bool cambiado = Cambiar_Imagen_Registro(d, [&](tDataset& Destino) { return Cargar_Imagen_Registro(Destino, &temporal, nullptr); });
    if (cambiado) Mostrar_Imagen_Registro(d, Control_Imagen(ventana), nullptr, true);
    return cambiado;
}

bool tComandosImagen::Eliminar() {
    tFormMdi* ventana = FormMdiActivo;
    tDataset* d = Dataset_Lista(ventana);
    if (!d) return false;
    if (!Confirmar(QString(), QStringLiteral("Do you want to delete the image from current record?"), true,
                   taConfirmacion, tbSiNo))
        return false;
    const bool cambiado = Cambiar_Imagen_Registro(d, [](tDataset& Destino) {
        Destino.FieldByName(kCampoImagen).Clear();
        return true;
    });
    if (cambiado) Mostrar_Imagen_Registro(d, Control_Imagen(ventana), nullptr, true);
    return cambiado;
}

void tComandosImagen::Imprimir() {
    tFormMdi* ventana = FormMdiActivo;
    tDataset* d = Dataset_Lista(ventana);
    if (!d || !Imprimir_Imagen) return;
    tImagen temporal;
    temporal.SetAutoSize(true);
    Mostrar_Imagen_Registro(d, &temporal, nullptr, false);
    if (temporal.Vacia()) return;
    const quint8 funcion = FormModuloDatos ? FormModuloDatos->Funcion_De_Dataset(d) : quint8(0);
    tCampo* t = d->FindField(TFormModuloDatos::Campo_Titulo(funcion));
    Imprimir_Imagen(temporal.Imagen(), t ? t->AsString() : QString(), Texto_Cabecera_Informe(), Texto_Pie_Informe());
}
