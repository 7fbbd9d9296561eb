// The module windows' common frame.
#include "catalogues/common/ModuloLista.h"

#include "shell/MenuTeclas.h"
#include "shell/ListasImagenesComunes.h"

#include "catalogues/common/ColorPrestamo.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "data/CarpetasTrabajo.h"
#include "data/EnlacesNombres.h"
#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "data/TextoSql.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/ConsultaAparte.h"
#include "platform/db/FabricaConexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialecto.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/EstiloGrid.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/Grid.h"
#include "platform/grid/SumarioGrid.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/grid/VistaGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/AbrirDocumento.h"
#include "base/Avisos.h"
#include "shell/ComboUpDn.h"
#include "shell/Comun.h"
#include "shell/ComunDocumentos.h"
#include "shell/ComunHojaCalculo.h"
#include "shell/ComunImagenes.h"
#include "shell/EstiloPestanasPanel.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"
#include "base/UsuarioActual.h"
#include "base/UtilFicheros.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "base/UtilTexto.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/HojaCalculoGrid.h"
#include "shell/grids/SentenciaSumarios.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/EstilosGrid.h"
#include "platform/system/TiposBinarios.h"
#include "shell/grids/PrepararControles.h"

#include <QHeaderView>
#include <QTableView>
#include <QPointer>
#include <QAction>
#include <QActionGroup>
#include <QAbstractItemView>
#include <QScopeGuard>
#include <QStyle>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>
#include <cstring>
#include <map>

namespace {
// A memo field by the schema's naming: "m" and a capital (mReparto, mNotas).
bool Es_Campo_Memo(const QString& Campo) {
    return Campo.size() > 1 && Campo.at(0) == QLatin1Char('m') && Campo.at(1).isUpper();
}


const char* const kEstadosComunes[] = {"On loan",          "On loan and expired", "Not on loan",
                                       "In my collection", "Borrowed",            "Not in my collection"};

// The year list: its drop-down starts on the present year when nothing is chosen yet.
class tComboAnio : public QComboBox {
   public:
    using QComboBox::QComboBox;
    void showPopup() override {
        if (currentIndex() < 0) {
            const QSignalBlocker b(this);
            setCurrentIndex(findText(QString::number(QDate::currentDate().year()) + QLatin1Char(' ')));
        }
        QComboBox::showPopup();
    }
    // QComboBox sizes itself by measuring the text of every item, for its hint and again for its
    // least hint, and once more each time a new window's combo is first laid out: 600 texts
    // shaped, a tenth of a module window's opening. The hint depends only on the font, the style
    // and the years, so it is measured once for them; a combo sized by its items (no least
    // number of characters) has the same least hint. Under a style sheet the combo measures as
    // always: its rules may differ from one window to the next.
    QSize sizeHint() const override { return Medida(); }
    QSize minimumSizeHint() const override {
        if (!style()->inherits("QStyleSheetStyle")) return Medida();
        m_medido = true;
        return QComboBox::minimumSizeHint();
    }

   protected:
    // A font set before the drop-down was ever made is left to it (made later, it takes the combo's
    // font as it is then): the combo's own handling of the change makes the drop-down's window and
    // list at once, for a list most windows never show. That handling also lets go of the combo's
    // kept hint: once the combo has measured one, under a style sheet, or editable (a line edit to
    // place), it handles the change as always.
    void changeEvent(QEvent* E) override {
        if (E->type() == QEvent::FontChange && !m_medido && !isEditable() && !style()->inherits("QStyleSheetStyle") &&
            !Lista_Hecha()) {
            QWidget::changeEvent(E);
            return;
        }
        QComboBox::changeEvent(E);
    }

   private:
    // Whether the drop-down is made: a window of its own among the combo's children.
    bool Lista_Hecha() const {
        for (const QObject* o : children())
            if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) return true;
        return false;
    }
    // Whether the combo itself measured a hint (and keeps it until a change lets it go).
    mutable bool m_medido = false;
    QSize Medida() const {
        if (style()->inherits("QStyleSheetStyle")) {
            m_medido = true;
            return QComboBox::sizeHint();
        }
        struct tMedida {
            const QStyle* Estilo = nullptr;
            QString Nombre_Estilo;
            QFont Fuente;
            int Elementos = -1;
            QString Primero, Ultimo;
            QSize Hint;
        };
        static tMedida m;
        const QString primero = itemText(0), ultimo = itemText(count() - 1);
        if (m.Hint.isValid() && m.Estilo == style() && m.Nombre_Estilo == style()->name() && m.Fuente == font() &&
            m.Elementos == count() && m.Primero == primero && m.Ultimo == ultimo)
            return m.Hint;
        m_medido = true;
        m = tMedida{style(), style()->name(), font(), count(), primero, ultimo, QComboBox::sizeHint()};
        return m.Hint;
    }
};

qint32 Leer_Entero(const unsigned char* P) { return qFromLittleEndian<qint32>(P); }
void Escribir_Entero(unsigned char* P, qint32 V) { qToLittleEndian<qint32>(V, P); }

QAction* Nueva_Accion(QWidget* Padre, const char* Nombre, const QString& Texto, const QString& Hint) {
    auto* a = new QAction(Texto, Padre);
    a->setObjectName(QLatin1String(Nombre));
    if (!Hint.isEmpty()) {
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
    }
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Padre->addAction(a);
    return a;
}

QToolButton* Boton_Suprimir(QWidget* Padre, const QString& Nombre, const QString& Hint) {
    auto* b = new QToolButton(Padre);
    b->setObjectName(Nombre);
    b->setAutoRaise(true);
    b->setIcon(Icono_Estandar(Padre, QStyle::SP_DialogCloseButton));
    b->setToolTip(Hint);
    b->setEnabled(false);
    return b;
}

QLabel* Etiqueta(QWidget* Padre, const QString& Nombre, const QString& Texto) {
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(Nombre);
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Condition, states and settings: the parts that need no window.

QStringList TFormModuloLista::Estados(const tDefinicionModulo& Definicion) {
    QStringList r;
    for (const auto& e : Definicion.Estados_Propios) r << e.first;
    for (const char* e : kEstadosComunes) r << QLatin1String(e);
    return r;
}

QString TFormModuloLista::Condicion_Estado(const tDefinicionModulo& Definicion, int Indice, const QDate& Hoy) {
    const int propios = int(Definicion.Estados_Propios.size());
    if (Indice < 0) return QString();
    if (Indice < propios) return Definicion.Estados_Propios[size_t(Indice)].second;
    switch (Indice - propios) {
        case 0: return QStringLiteral("fPrestado = True");
        // The lists compare a NULL as the lowest value, so "<=" alone would take a loan with
        // no due date for an expired one; a loan without a due date never expires.
        case 1:
            return QStringLiteral("fPrestado = True and FechaLimiteDevolucion <> NULL and FechaLimiteDevolucion <= '%1'")
                .arg(Fecha_Sql(Hoy));
        case 2: return QStringLiteral("fPrestado <> True");
        case 3: return QStringLiteral("pPropiedad = 1");
        case 4: return QStringLiteral("pPropiedad = 2");
        case 5: return QStringLiteral("pPropiedad = 3");
        default: return QString();
    }
}

QString TFormModuloLista::Condicion_Filtros(const tDefinicionModulo& Definicion, const tValoresFiltro& Valores,
                                            const QDate& Hoy) {
    QString condicion;
    const auto anadir = [&condicion](const QString& Parte) {
        if (!condicion.isEmpty()) condicion += QLatin1String(" and ");
        condicion += QLatin1Char('(') + Parte + QLatin1Char(')');
    };
    // A name matched as text: its own wildcards escaped, its quotes doubled, in capitals.
    const auto contiene = [](const QString& Campo, const QString& Nombre) {
        const QString n = Comillas_Sql(Dialecto::Escapar_Like(Mayusculas_Con_Acentos(Nombre)));
        return QStringLiteral("upper(%1) like '%%2%' ESCAPE '\\'").arg(Campo, n);
    };
    for (size_t i = 0; i < Definicion.Filtros.size() && i < Valores.Claves.size(); ++i) {
        if (Valores.Claves[i] < 0) continue;
        const tFiltroLookupModulo& f = Definicion.Filtros[i];
        const QString nombre = i < Valores.Nombres.size() ? Valores.Nombres[i] : QString();
        if (f.Es_Personas()) {
            if (nombre.isEmpty()) continue;
            const int rol = i < Valores.Roles.size() ? Valores.Roles[i] : 0;
            const QStringList campos = rol >= 1 && rol <= f.Campos_Rol.size() ? QStringList{f.Campos_Rol.at(rol - 1)} : f.Campos_Rol;
            anadir(Condicion_Nombre_En_Campos(Nombre_Tabla_Funcion(Definicion.Funcion), campos, nombre, Valores.Enlaces_Nombres));
        } else if (!f.Campo_Texto.isEmpty()) {
            if (!nombre.isEmpty()) anadir(contiene(f.Campo_Texto, nombre));
        } else {
            anadir(QStringLiteral("%1 = %2").arg(f.Campo).arg(Valores.Claves[i]));
        }
    }
    for (const QString& p : Valores.Propias)
        if (!p.isEmpty()) anadir(p);
    if (!Valores.Anio.trimmed().isEmpty()) {
        bool ok = false;
        const int anio = Valores.Anio.trimmed().toInt(&ok);
        // Only a number out of the list: anything else would be text in the SQL.
        if (ok) anadir(QStringLiteral("%1 = %2").arg(Definicion.Campo_Anio).arg(anio));
    }
    const QString estado = Condicion_Estado(Definicion, Valores.Estado, Hoy);
    if (!estado.isEmpty()) anadir(estado);
    if (!Valores.Titulo.isEmpty()) {
        // The text matches itself (its own wildcards escaped, its quotes doubled) without regard
        // to case or accents, as the engine matches it alone: no call into the program per row.
        const QString texto = Comillas_Sql(Dialecto::Escapar_Like(Mayusculas_Con_Acentos(Valores.Titulo)));
        anadir(QStringLiteral("%1 COLLATE TEVO_NOCASE like '%%2%' ESCAPE '\\'")
                   .arg(TFormModuloDatos::Campo_Titulo(Definicion.Funcion), texto));
    }
    return condicion;
}

tAjustesModulo TFormModuloLista::Leer_Ajustes(const tDefinicionModulo& Definicion) {
    tAjustesModulo a;
    const unsigned char* b = Definicion.Bloque;
    a.Claves.assign(Definicion.Filtros.size(), -1);
    if (!b) return a;
    a.Guardado = b[0] != 0;
    a.Barra_Filtros = b[1] != 0;
    a.Pagina_Info = b[2];
    a.Altura_Info = qFromLittleEndian<quint16>(b + 3);
    a.Roles.assign(Definicion.Filtros.size(), -1);
    for (size_t i = 0; i < Definicion.Filtros.size(); ++i) {
        a.Claves[i] = Leer_Entero(b + Definicion.Filtros[i].Offset_Bloque);
        if (Definicion.Filtros[i].Offset_Rol >= 0) a.Roles[i] = Leer_Entero(b + Definicion.Filtros[i].Offset_Rol);
    }
    a.Estado = Leer_Entero(b + Definicion.Offset_Estado);
    a.Anio = Leer_Entero(b + Definicion.Offset_Anio);
    const int largo = qMin<int>(b[Definicion.Offset_Titulo], 30);
    a.Titulo = Ansi_A_Texto(reinterpret_cast<const char*>(b + Definicion.Offset_Titulo + 1), largo);
    return a;
}

void TFormModuloLista::Escribir_Ajustes(const tDefinicionModulo& Definicion, const tAjustesModulo& Ajustes) {
    unsigned char* b = Definicion.Bloque;
    if (!b) return;
    b[1] = Ajustes.Barra_Filtros ? 1 : 0;
    b[2] = quint8(qBound(0, Ajustes.Pagina_Info, 255));
    qToLittleEndian<quint16>(quint16(qBound(0, Ajustes.Altura_Info, 0xFFFF)), b + 3);
    for (size_t i = 0; i < Definicion.Filtros.size(); ++i) {
        Escribir_Entero(b + Definicion.Filtros[i].Offset_Bloque, i < Ajustes.Claves.size() ? Ajustes.Claves[i] : -1);
        if (Definicion.Filtros[i].Offset_Rol >= 0)
            Escribir_Entero(b + Definicion.Filtros[i].Offset_Rol, i < Ajustes.Roles.size() ? Ajustes.Roles[i] : -1);
    }
    Escribir_Entero(b + Definicion.Offset_Estado, Ajustes.Estado);
    Escribir_Entero(b + Definicion.Offset_Anio, Ajustes.Anio);
    // At most 30 characters; one the record's code page lacks is dropped rather than widened.
    QByteArray t = Texto_A_Ansi(Ajustes.Titulo.left(30)).left(30);
    std::memset(b + Definicion.Offset_Titulo, 0, 31);
    b[Definicion.Offset_Titulo] = quint8(t.size());
    std::memcpy(b + Definicion.Offset_Titulo + 1, t.constData(), size_t(t.size()));
    b[0] = 255;
}

int TFormModuloLista::Estilo_Prestamo(const QDate& Limite, const QDate& Hoy, int Dias_Aviso) {
    return int(Color_Prestamo(true, Limite, Hoy, Dias_Aviso));
}

// ---------------------------------------------------------------------------------------------
// The window.

TFormModuloLista::TFormModuloLista(QWidget* Propietario, const tDefinicionModulo& Definicion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Definicion.Funcion, Imagen, Modal), m_def(Definicion) {
    setObjectName(m_def.Clase.mid(1));  // "FormLibros": the name its layouts and position are kept by
    iContextoAyuda = m_def.Contexto_Ayuda;
    Filtrar_Al_Cambiar = true;
    TimerFiltro = new QTimer(this);
    TimerFiltro->setObjectName(QStringLiteral("TimerFiltro"));
    TimerFiltro->setInterval(500);
    TimerFiltro->setSingleShot(true);
    connect(TimerFiltro, &QTimer::timeout, this, [this] {
        TimerFiltro->stop();
        // A failure here must not stop the user typing: the window stays usable.
        if (Ds->DataSet()) {
            try {
                Aplicar_Filtros();
            } catch (const std::exception& e) {
                qWarning("title filter: %s", e.what());
            }
        }
    });
    TimerAfterScroll = new QTimer(this);
    TimerAfterScroll->setObjectName(QStringLiteral("TimerAfterScroll"));
    TimerAfterScroll->setInterval(250);

    Crear_Acciones();
    Crear_Barras();
    Crear_Barra_Filtros();
    Crear_Grid();
    Crear_Panel_Info();
    Crear_Menus();
    // The window's one printer: the list's report and the record card's report print on it.
    auto* impresora = new tImpresoraInforme(this);
    impresora->setObjectName(QStringLiteral("dxPrinter"));

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbTitulo);
    disposicion->addWidget(tbPpal);
    disposicion->addWidget(PanelFiltros);
    disposicion->addWidget(Splitter, 1);
}

namespace {
// The list's refresh handler as the window chains it before the one it found: told apart from
// a handler chained after it, so that the window puts the earlier one back only while its own
// is still the list's.
struct tRefrescoPie {
    QPointer<TFormModuloLista> Lista;
    tDataset::tEvento Previo;
    void operator()(tDataset& D) const {
        if (Previo) Previo(D);
        if (Lista) Lista->Pie_Leido_De_Nuevo();
    }
};
}  // namespace

void TFormModuloLista::Preparar_Modulo() {
    if (m_modulo_preparado) return;
    m_modulo_preparado = true;
    // Translated by the module window's own class: hence not from this frame's constructor.
    Preparar_Lista();
    // The frame sizes the pane itself, through the splitter.
    PanelInfo->setMinimumHeight(0);
    PanelInfo->setMaximumHeight(QWIDGETSIZE_MAX);
    cxGrid->setMinimumHeight(Minimo_Lista());
    Splitter->setChildrenCollapsible(true);
    Splitter->setCollapsible(0, false);
    // The card view shows money as money; the table's footer sums the price.
    if (gvTable) {
        auto& s = gvTable->DataController()->Summary();
        if (s.FooterSummaryItems.empty() || s.FooterSummaryItems.front().FieldName != QLatin1String("PrecioCompra")) {
            s.FooterSummaryItems.clear();
            s.DefaultGroupSummaryItems.clear();
            s.Anadir_Pie(QStringLiteral("PrecioCompra"), tTipoSumario::skSum);
            s.Anadir_Grupo(QStringLiteral("PrecioCompra"), tTipoSumario::skSum, tPosicionSumario::spGroupFooter);
        }
        tControladorDatos* c = gvTable->DataController();
        if (c->OnAfterSummary) c->OnAfterSummary = [this](tSumarioVista& S) { Pedir_Pie(S); };
        // A post carried into the list moves the footer by that record alone.
        if (tDataset* d = Ds->DataSet()) {
            m_lista_pie = d;
            d->AfterRefresh = tRefrescoPie{this, d->AfterRefresh};
            Escuchar_Replicas(*d, [vivo = QPointer<TFormModuloLista>(this)](tDataset&, const tFilaReplicada& Antes,
                                                                            const tFilaReplicada& Despues) {
                if (!vivo) return;
                vivo->Seguir_Pie(Antes, Despues);
                // A record that left the list or joined it (an item returned while the list shows
                // those on loan) changes its count: told before the grid hears of the change, the
                // count is taken once the grid has it.
                if (Antes.Presente != Despues.Presente || !Antes.Conocida || !Despues.Conocida)
                    QMetaObject::invokeMethod(
                        vivo,
                        [vivo] {
                            if (vivo && vivo->cxGrid && !vivo->m_cerrada)
                                vivo->Mostrar_Num_Registros(Num_Registros_Disponibles(vivo->cxGrid->ActiveView()));
                        },
                        Qt::QueuedConnection);
            });
        }
    }
    // The information pane's vertical grid costs nothing while its page is not shown. Unbound
    // already (as it is made), it is left alone: letting go of no source lays its rows out again.
    if (cxVerticalGrid->DataSource()) cxVerticalGrid->SetDataSource(nullptr);
    if (ImgTitulo && FormPrincipal) {
        if (QAction* a = FormPrincipal->Accion(m_def.Accion_Modulo); a && !a->icon().isNull())
            ImgTitulo->setPixmap(a->icon().pixmap(20, 20));
    }
    if (m_abierta_campos && !m_mostrada) {
        if (tDataset* d = Ds->DataSet(); d && d->Active()) {
            d->Close();
        }
    }
    m_abierta_campos = false;
    // The first show builds the list with the filters and the grid's order and opens it: the
    // layouts restored just before leave it closed, so that it runs once and not twice.
    if (tInfocxGrid* info = Info_Grid(cxGrid); info && !m_construida && FormModuloDatos)
        if (tDataset* d = Ds->DataSet(); d && FormModuloDatos->Indice_Filtro_Externo(*d) >= 0) info->Apertura_Propia = true;
}

TFormModuloLista::~TFormModuloLista() {
    // A sum still running is interrupted and its thread joined: nothing comes back after this.
    m_suma_aparte.reset();
    if (m_lista_pie) {
        Escuchar_Replicas(*m_lista_pie, nullptr);
        if (const auto* r = m_lista_pie->AfterRefresh.target<tRefrescoPie>(); r && r->Lista == this)
            m_lista_pie->AfterRefresh = r->Previo;
    }
    // The grids go after this window's own part: their handlers must not call back into it.
    for (tVistaGrid* v : {gvTable, gvCards}) {
        if (!v) continue;
        v->OnGetContentStyle = nullptr;
        if (tControladorDatos* c = v->DataController()) c->OnAfterSummary = nullptr;
    }
    if (cxVerticalGrid) cxVerticalGrid->OnGetContentStyle = nullptr;
    try {
        Paso_Cerrar();
    } catch (const std::exception& e) {
        qWarning("%s: closing: %s", qPrintable(objectName()), e.what());
    }
}

void TFormModuloLista::Crear_Acciones() {
    AccVer = Nueva_Accion(this, "AccVer", m_def.Ver, m_def.Ver_Hint);
    AccVer->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_J));
    AccEditar = Nueva_Accion(this, "AccEditar", m_def.Editar, m_def.Editar_Hint);
    AccEditar->setShortcut(QKeySequence(Qt::Key_Return));
    AccCrear = Nueva_Accion(this, "AccCrear", m_def.Crear, m_def.Crear_Hint);
    AccCrear->setShortcut(QKeySequence(Qt::Key_Insert));
    AccCopiar = Nueva_Accion(this, "AccCopiar", m_def.Copiar, m_def.Copiar_Hint);
    AccCopiar->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Insert));
    AccEliminar = Nueva_Accion(this, "AccEliminar", m_def.Eliminar, m_def.Eliminar_Hint);
    AccEliminar->setShortcut(QKeySequence(Qt::Key_Delete));
    AccInformes = Nueva_Accion(this, "AccInformes", QStringLiteral("&Informes"), m_def.Informes_Hint);
    AccInformes->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_P));
    AccAbrirDoc = Nueva_Accion(this, "AccAbrirDoc", QStringLiteral("Abrir fichero en disco"), QString());
    AccAbrirDoc->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Return));
    AccVentanaInfo = Nueva_Accion(this, "AccVentanaInfo", QStringLiteral("Ventana de In&formación"),
                                  QStringLiteral("Seleccionar la siguiente ventana de información"));
    AccSupFiltrosCategorias = Nueva_Accion(this, "AccSupFiltrosCategorias", QStringLiteral("Suprimir filtros globales"),
                                           QStringLiteral("Suprimir todos los filtros globales"));
    AccSupFiltrosCategorias->setEnabled(false);
    AccVerBarraFiltros = Nueva_Accion(this, "AccVerBarraFiltros", QStringLiteral("Hide filters panel"),
                                      QStringLiteral("Hide the global filters panel"));
    AccVerBarraFiltros->setCheckable(true);
    AccVerBarraFiltros->setChecked(true);
    // Built at run time from the bar's state, already in English.
    Marcar_Texto_Programa(AccVerBarraFiltros);
    if (FormComun) {
        AccVer->setIcon(FormComun->ilEdicion->Icono(1));
        AccEditar->setIcon(FormComun->AccEditar->icon());
        AccCrear->setIcon(FormComun->AccCrear->icon());
        AccCopiar->setIcon(FormComun->AccCopiar->icon());
        AccEliminar->setIcon(FormComun->AccEliminar->icon());
        AccInformes->setIcon(FormComun->AccInformes->icon());
    }
    AccAbrirDoc->setIcon(Icono_Estandar(this, QStyle::SP_DirOpenIcon));
    AccVentanaInfo->setIcon(Icono_Estandar(this, QStyle::SP_FileDialogDetailedView));
    AccSupFiltrosCategorias->setIcon(Icono_Estandar(this, QStyle::SP_DialogResetButton));
    AccVerBarraFiltros->setIcon(Icono_Estandar(this, QStyle::SP_FileDialogContentsView));

    const auto protegido = [this](int Modo, bool Copiar) {
        return [this, Modo, Copiar] { Ejecutar_Protegido([&] { Ejecutar_Editor(Modo, Copiar); }); };
    };
    connect(AccVer, &QAction::triggered, this, protegido(0, false));
    // Enter and Delete edit and delete the grid's record, not while the user types a filter:
    // there Enter settles the filter.
    connect(AccEditar, &QAction::triggered, this, [this] {
        if (m_intro_filtro.isValid() && m_intro_filtro.elapsed() < 500) return;
        if (Foco_Fuera_Grid()) {
            if (edFiltroTitulo->hasFocus()) Ejecutar_Protegido([this] { Aplicar_Filtro_Titulo(); });
            return;
        }
        Ejecutar_Protegido([this] { Ejecutar_Editor(1, false); });
    });
    connect(AccCrear, &QAction::triggered, this, protegido(2, false));
    connect(AccCopiar, &QAction::triggered, this, protegido(2, true));
    connect(AccEliminar, &QAction::triggered, this, [this] {
        if (!Foco_Fuera_Grid()) Ejecutar_Protegido([this] { Ejecutar_Editor(3, false); });
    });
    connect(AccInformes, &QAction::triggered, this, [this] {
        if (FormComun) FormComun->AccInformes->trigger();
        else Enviar_Mensaje(this, WM_OPERACION_REGISTRO, orInformes);
    });
    connect(AccAbrirDoc, &QAction::triggered, this, [this] {
        Ejecutar_Protegido([this] {
            tDataset* d = Ds->DataSet();
            if (!d || !d->Active() || d->IsEmpty()) return;
            const QString ruta = Componer_Ruta(d->FieldByName(QStringLiteral("sPath")).AsString(),
                                               d->FieldByName(QStringLiteral("sFichero")).AsString());
            Abrir_Documento(ruta, QString(), QString(), 1);
        });
    });
    connect(AccVentanaInfo, &QAction::triggered, this, [this] { Mostrar_Pagina_Info(-1); });
    connect(AccSupFiltrosCategorias, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Suprimir_Filtros(); }); });
    connect(AccVerBarraFiltros, &QAction::toggled, this, [this](bool V) { Barra_Filtros(V); });
}

void TFormModuloLista::Crear_Barras() {
    tbTitulo = new QToolBar(this);
    tbTitulo->setObjectName(QStringLiteral("tbTitulo"));
    ImgTitulo = new QLabel(tbTitulo);
    ImgTitulo->setObjectName(QStringLiteral("ImgTitulo"));
    tbTitulo->addWidget(ImgTitulo);
    cxLblTitulo = new QLabel(tbTitulo);
    cxLblTitulo->setObjectName(QStringLiteral("cxLblTitulo"));
    tbTitulo->addWidget(cxLblTitulo);

    tbPpal = new QToolBar(this);
    tbPpal->setObjectName(QStringLiteral("tbPpal"));
    tbPpal->setIconSize(QSize(20, 20));
    PanelNumReg = new QLabel(tbPpal);
    PanelNumReg->setObjectName(QStringLiteral("PanelNumReg"));
    tbPpal->addWidget(PanelNumReg);
    tbPpal->addAction(AccVerBarraFiltros);
    tbPpal->addAction(AccSupFiltrosCategorias);
    auto* menu_grid = new QToolButton(tbPpal);
    menu_grid->setObjectName(QStringLiteral("BtnMenucxGrid"));
    menu_grid->setIcon(Icono_Estandar(this, QStyle::SP_TitleBarUnshadeButton));
    menu_grid->setToolTip(QStringLiteral("Grid menu"));
    menu_grid->setPopupMode(QToolButton::InstantPopup);
    Marcar_Texto_Programa(menu_grid);
    tbPpal->addWidget(menu_grid);
    auto* info = new QToolButton(tbPpal);
    info->setObjectName(QStringLiteral("BtnVentanaInfo"));
    info->setDefaultAction(AccVentanaInfo);
    info->setPopupMode(QToolButton::MenuButtonPopup);
    tbPpal->addWidget(info);
    tbPpal->addSeparator();
    tbPpal->addAction(AccAbrirDoc);
    tbPpal->addSeparator();
    tbPpal->addActions({AccVer, AccEditar, AccCrear, AccCopiar});
    tbPpal->addSeparator();
    if (FormComun) {
        auto* prestamos = new QToolButton(tbPpal);
        prestamos->setObjectName(QStringLiteral("BtnPrestamos"));
        tbPpal->addWidget(prestamos);
    }
    auto* eliminar = new QToolButton(tbPpal);
    eliminar->setObjectName(QStringLiteral("BtnEliminar"));
    eliminar->setDefaultAction(AccEliminar);
    tbPpal->addWidget(eliminar);
    tbPpal->addAction(AccInformes);
    tbPpal->addSeparator();
    // Docked in the main window, the find commands are the main window's own (which act on the
    // active list): the shared ones carry the same keys, and a key two commands of one window
    // answer to runs neither.
    if (FormPrincipal && FormPrincipal->AccBuscar)
        tbPpal->addActions({FormPrincipal->AccBuscar, FormPrincipal->AccRepBuscar, FormPrincipal->AccLocalizar});
    else if (FormComun)
        tbPpal->addActions({FormComun->AccBuscar, FormComun->AccRepBuscar, FormComun->AccLocalizar});
    tbPpal->addSeparator();
    if (FormPrincipal && FormPrincipal->AccCerrarFuncion) tbPpal->addAction(FormPrincipal->AccCerrarFuncion);
}

void TFormModuloLista::Crear_Barra_Filtros() {
    PanelFiltros = new QWidget(this);
    PanelFiltros->setObjectName(QStringLiteral("PanelFiltros"));
    ToolBarFiltros1 = new QToolBar(PanelFiltros);
    ToolBarFiltros1->setObjectName(QStringLiteral("ToolBarFiltros1"));
    ToolBarFiltros2 = new QToolBar(PanelFiltros);
    ToolBarFiltros2->setObjectName(QStringLiteral("ToolBarFiltros2"));
    auto* capas = new QVBoxLayout(PanelFiltros);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(ToolBarFiltros1);
    capas->addWidget(ToolBarFiltros2);

    for (const tFiltroLookupModulo& f : m_def.Filtros) {
        QToolBar* barra = f.Barra == 2 ? ToolBarFiltros2 : ToolBarFiltros1;
        auto* combo = new tComboFiltroLookup(barra);
        combo->setObjectName(QStringLiteral("lu") + f.Nombre);
        combo->setToolTip(f.Hint);
        QComboBox* rol = nullptr;
        tDataset* personas = nullptr;
        if (f.Es_Personas()) {
            rol = new QComboBox(barra);
            rol->setObjectName(QStringLiteral("cbActividad") + f.Nombre);
            rol->setToolTip(QStringLiteral("Seleccione una actividad"));
            rol->addItem(QStringLiteral("All activities"));
            rol->addItems(f.Roles);
            Marcar_Texto_Programa(rol);
            auto* paso_rol = new tComboUpDn(barra);
            paso_rol->setObjectName(QStringLiteral("UdActividad") + f.Nombre);
            paso_rol->SetAssociate(rol);
            barra->addWidget(rol);
            barra->addWidget(paso_rol);
            // Enter closes its list and applies it, and goes no further (the grid would edit).
            Asignar_Intro_Combo(rol);
            rol->installEventFilter(this);
            m_listas_filtro.Vigilar(rol);
            const size_t indice = Combos_Filtro.size();
            connect(rol, qOverload<int>(&QComboBox::activated), this, [this, indice] {
                Ejecutar_Protegido([&] { Filtrar_Personas(indice); });
            });
            // The slot's own person list, so that each slot narrows it by its own role.
            if (FormModuloDatos) {
                auto tabla = std::make_unique<tTabla>(*FormModuloDatos->DbBds, QStringLiteral("Tbl") + f.Nombre);
                tabla->TableName = f.Tabla_Personas;
                personas = tabla.get();
                m_tablas_personas.push_back(std::move(tabla));
                auto* ds = new tFuenteDatos(this);
                ds->setObjectName(QStringLiteral("Ds") + f.Nombre);
                ds->AutoEdit = false;
                ds->SetDataSet(personas);
                combo->SetListSource(ds);
            }
        } else if (FormModuloDatos) {
            combo->SetListSource(FormModuloDatos->DataSource_De_Funcion(f.Funcion_Lista));
        }
        Combos_Rol.push_back(rol);
        Tablas_Personas.push_back(personas);
        auto* paso = new tComboUpDn(barra);
        paso->setObjectName(QStringLiteral("Ud") + f.Nombre);
        paso->SetAssociate(combo);
        auto* boton = Boton_Suprimir(barra, QStringLiteral("BtnSupFiltro") + f.Nombre, f.Hint_Suprimir);
        if (!f.Etiqueta.isEmpty()) barra->addWidget(Etiqueta(barra, QStringLiteral("Lbl") + f.Nombre, f.Etiqueta));
        barra->addWidget(combo);
        barra->addWidget(paso);
        barra->addWidget(boton);
        barra->addSeparator();
        Combos_Filtro.push_back(combo);
        Steppers_Filtro.push_back(paso);
        Botones_Filtro.push_back(boton);
        combo->installEventFilter(this);
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo] {
            Ejecutar_Protegido([&] { Filtro_Cambiado(combo); });
        });
        connect(boton, &QToolButton::clicked, this, [this, boton] { Ejecutar_Protegido([&] { Quitar_Filtro(boton); }); });
        // Stepping is picking: the combo's own click runs.
    }
    // Year, after the first bar's lookups.
    ToolBarFiltros1->addWidget(Etiqueta(ToolBarFiltros1, QStringLiteral("LblAnio"), QStringLiteral("Año ")));
    cbFiltroAnio = new tComboAnio(ToolBarFiltros1);
    cbFiltroAnio->setObjectName(QStringLiteral("cbFiltroAnio"));
    {
        // Before the years: a font set afterwards lays the combo's list of 200 out again.
        QFont f = cbFiltroAnio->font();
        f.setBold(true);
        cbFiltroAnio->setFont(f);
        QPalette p = cbFiltroAnio->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 128));
        p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        cbFiltroAnio->setPalette(p);
    }
    {
        // In one step: each item added alone tells the combo's model and view again.
        QStringList anios;
        anios.reserve(200);
        for (int a = 1900; a <= 2099; ++a) anios << QString::number(a) + QLatin1Char(' ');
        cbFiltroAnio->addItems(anios);
    }
    cbFiltroAnio->setCurrentIndex(-1);
    ToolBarFiltros1->addWidget(cbFiltroAnio);
    BtnSupFiltroAnio = Boton_Suprimir(ToolBarFiltros1, QStringLiteral("BtnSupFiltroAnio"), QString());
    ToolBarFiltros1->addWidget(BtnSupFiltroAnio);
    // State and title on the second bar.
    ToolBarFiltros2->addWidget(Etiqueta(ToolBarFiltros2, QStringLiteral("LblEstado"), QStringLiteral("Estado ")));
    cbEstado = new TImgComboBox(ToolBarFiltros2);
    cbEstado->setObjectName(QStringLiteral("cbEstado"));
    cbEstado->setToolTip(QStringLiteral("Filtrar registros por estado"));
    Asignar_Imagenes_Combo(cbEstado, tListaComun::Estado, PRIMER_ESTADO_COMUN - int(m_def.Estados_Propios.size()));
    cbEstado->setMinimumContentsLength(18);
    ToolBarFiltros2->addWidget(cbEstado);
    BtnSupFiltroEstado = Boton_Suprimir(ToolBarFiltros2, QStringLiteral("BtnSupFiltroEstado"),
                                        QStringLiteral("Suprimir el filtro de estado"));
    ToolBarFiltros2->addWidget(BtnSupFiltroEstado);
    ToolBarFiltros2->addSeparator();
    ToolBarFiltros2->addWidget(Etiqueta(ToolBarFiltros2, QStringLiteral("LblTitulo"), m_def.Etiqueta_Titulo));
    edFiltroTitulo = new QLineEdit(ToolBarFiltros2);
    edFiltroTitulo->setObjectName(QStringLiteral("edFiltroTitulo"));
    edFiltroTitulo->setMaxLength(30);
    edFiltroTitulo->setMinimumWidth(160);
    ToolBarFiltros2->addWidget(edFiltroTitulo);
    BtnSupFiltroTitulo = Boton_Suprimir(ToolBarFiltros2, QStringLiteral("BtnSupFiltroTitulo"), QString());
    ToolBarFiltros2->addWidget(BtnSupFiltroTitulo);

    Asignar_Intro_Combo(cbFiltroAnio);
    Asignar_Intro_Combo(cbEstado);
    edFiltroTitulo->installEventFilter(this);
    for (tComboFiltroLookup* c : Combos_Filtro) m_listas_filtro.Vigilar(c);
    m_listas_filtro.Vigilar(cbFiltroAnio);
    m_listas_filtro.Vigilar(cbEstado);
    for (QComboBox* c : {static_cast<QComboBox*>(cbFiltroAnio), static_cast<QComboBox*>(cbEstado)}) {
        c->installEventFilter(this);
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c] { Ejecutar_Protegido([&] { Filtro_Cambiado(c); }); });
    }
    for (QToolButton* b : {BtnSupFiltroAnio, BtnSupFiltroEstado, BtnSupFiltroTitulo})
        connect(b, &QToolButton::clicked, this, [this, b] { Ejecutar_Protegido([&] { Quitar_Filtro(b); }); });
    connect(edFiltroTitulo, &QLineEdit::textChanged, this, [this](const QString& T) {
        BtnSupFiltroTitulo->setEnabled(!T.isEmpty());
        TimerFiltro->start();
    });
    connect(edFiltroTitulo, &QLineEdit::returnPressed, this, [this] { Ejecutar_Protegido([this] { Aplicar_Filtro_Titulo(); }); });
}

void TFormModuloLista::Crear_Grid() {
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // The lists' thin handle, set while the splitter is empty: set once the information pane is
    // in it, the splitter would measure every page of the pane to set it.
    Splitter->setHandleWidth(2);
    auto* grid = new tGrid(Splitter);
    grid->setObjectName(QStringLiteral("cxGrid"));
    gvTable = grid->CreateView(tTipoVista::Tabla, QStringLiteral("gvTable"));
    gvCards = grid->CreateView(tTipoVista::Tarjetas, QStringLiteral("gvCards"));
    grid->Levels(0)->setObjectName(QStringLiteral("glTable"));
    grid->Levels(0)->SetCaption(QStringLiteral("Table"));
    grid->Levels(1)->setObjectName(QStringLiteral("glCards"));
    grid->Levels(1)->SetCaption(QStringLiteral("Cards"));
    Marcar_Texto_Programa(grid->Levels(0));
    Marcar_Texto_Programa(grid->Levels(1));
    grid->SetTabsVisible(true);
    tDataset* d = Ds->DataSet();
    // Opened for its fields and closed again once the frame is wired: the show step opens it
    // with the filters and the grid's order, and a list reopened on a record of a million
    // would first have to count the rows before that record.
    if (d && !d->Active()) {
        // Its columns, not its rows: the query may still hold the list of an earlier window, and
        // at a million rows its first page and its count would be read for nothing.
        auto* q = dynamic_cast<tQuery*>(d);
        const QStringList sql = q ? q->SQL : QStringList();
        if (q && !sql.isEmpty())
            q->SQL = QStringList{QStringLiteral("select * from (%1) as campos where 1 = 0")
                                     .arg(Dialecto::Sin_Orden(sql.join(QLatin1Char('\n'))))};
        try {
            d->Open();
        } catch (...) {
            if (q) q->SQL = sql;
            throw;
        }
        if (q) q->SQL = sql;
        m_abierta_campos = true;
    }
    // The cards' own order: their first fields, the table's order, their last fields.
    QStringList orden_tarjetas = m_def.Primeras_Tarjetas;
    for (const QString& campo : m_def.Columnas)
        if (!m_def.Primeras_Tarjetas.contains(campo) && !m_def.Ultimas_Tarjetas.contains(campo)) orden_tarjetas << campo;
    orden_tarjetas << m_def.Ultimas_Tarjetas;
    for (tVistaGrid* v : {gvTable, gvCards}) {
        // Only the rows in sight are read, however many the list has.
        v->DataController()->SetGridMode(true);
        // The model and the header hear of the columns once they are all set up.
        v->BeginUpdate();
        for (const QString& campo : v == gvTable ? m_def.Columnas : orden_tarjetas) {
            tColumnaGrid* c = v->CreateColumn(campo);
            c->setObjectName(QStringLiteral("%1%2").arg(v == gvTable ? QStringLiteral("gvTable") : QStringLiteral("gvCards"),
                                                        campo));
            if (const tCampo* f = d ? d->FindField(campo) : nullptr; f && !f->DisplayLabel.isEmpty()) c->SetCaption(f->DisplayLabel);
            c->SetVisible(v == gvTable ? m_def.Columnas_Visibles.contains(campo, Qt::CaseInsensitive)
                                       : !m_def.Ocultas_Tarjetas.contains(campo, Qt::CaseInsensitive));
        }
        if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("Imagen"))) Preparar_Columna_Imagen(c);
        if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("PrecioCompra")))
            Preparar_Columna_Moneda(c, Qt::AlignRight);
        if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("fPrestado")))
            // A new item's flag is never set until it is lent: it is not on loan.
            Preparar_Columna_Booleana(c, Iconos_Comunes(tListaComun::Prestado), true, QStringLiteral("Not on loan"),
                                      QStringLiteral("On loan"), true);
        for (const tColumnaBooleanaModulo& b : m_def.Columnas_Booleanas)
            if (tColumnaGrid* c = v->GetColumnByFieldName(b.Campo))
                Preparar_Columna_Booleana(c, Iconos_Comunes(tListaComun(b.Lista)), true, b.Falso, b.Verdadero, true);
        for (const QString& campo : m_def.Columnas_Centradas)
            if (tColumnaGrid* c = v->GetColumnByFieldName(campo)) Preparar_Columna_Alineada(c, Qt::AlignHCenter);
        if (FormModuloDatos && FormModuloDatos->TblPropiedad)
            if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("pPropiedad"))) {
                try {
                    if (!FormModuloDatos->TblPropiedad->Active()) FormModuloDatos->TblPropiedad->Open();
                    Preparar_Columna_Imagen_Lookup(c, Iconos_Comunes(tListaComun::Propiedad), *FormModuloDatos->TblPropiedad, QStringLiteral("Id"),
                                                   QStringLiteral("Id"), QStringLiteral("sNombre"), -1);
                } catch (const std::exception& e) {
                    qWarning("ownership column: %s", e.what());
                }
            }
        v->EndUpdate();
        v->OnGetContentStyle = [this](tVistaGrid& Vista, qint64 Registro, tColumnaGrid& Columna) -> tEstiloGrid* {
            return Estilo_Fecha_Limite(Vista, Registro, Columna.FieldName());
        };
        // Bound once its columns are there: each column added to a bound view lays the rows out
        // again, and at a million books that is a pass over a million rows per column. The card
        // view is bound when the user switches to it (the grid binds only the view shown): bound
        // here, it would only be read and let go again when the window first shows.
        if (v == gvTable) v->SetDataSource(Ds);
    }
    // Made inside the splitter, the grid is its first part already: adding it again would only
    // have the splitter measure its parts' minimum sizes once more.
    if (Splitter->indexOf(grid) < 0) Splitter->addWidget(grid);
}

QString TFormModuloLista::Clave_Pie() const {
    auto* q = dynamic_cast<tQuery*>(Ds ? Ds->DataSet() : nullptr);
    if (!q || !q->Active()) return QString();
    QStringList partes;
    for (const QString& l : q->SQL)
        if (!l.trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive)) partes << l;
    return partes.join(QLatin1Char('\n'));
}

bool TFormModuloLista::Pie_Al_Dia() const {
    if (m_peticion_pie || (m_timer_pie && m_timer_pie->isActive())) return false;
    const QString clave = Clave_Pie();
    return !clave.isEmpty() && clave == m_clave_pie;
}

void TFormModuloLista::Pedir_Pie(tSumarioVista& Sumario) {
    const QString clave = Clave_Pie();
    if (!clave.isEmpty() && clave == m_clave_pie && m_valores_pie.size() == int(Sumario.FooterSummaryItems.size())) {
        for (size_t i = 0; i < Sumario.FooterSummaryItems.size(); ++i)
            Sumario.FooterSummaryItems[i].Value = m_valores_pie[int(i)];
        return;
    }
    // The list's own count of its rows may have worked the footer out in the same pass: it shows
    // with the rows then, and nothing is left to run after their paint.
    if (!clave.isEmpty() && gvTable && &Sumario == &gvTable->DataController()->Summary()) {
        tSentenciaSumarios sentencia;
        try {
            if (!Sentencia_Sumarios_Sql(*gvTable, sentencia) && sentencia.Rellenado) {
                // A sum asked for before (another condition's) is neither waited for nor run.
                if (m_timer_pie) m_timer_pie->stop();
                if (m_pie_tras_pintar) {
                    if (QWidget* zona = Zona_Filas_Tabla()) zona->removeEventFilter(this);
                    m_pie_tras_pintar = false;
                }
                m_peticion_pie = 0;
                Recordar_Pie(clave);
                return;
            }
        } catch (const std::exception& e) {
            qWarning("%s: footer: %s", qPrintable(objectName()), e.what());
        }
    }
    // Blank until counted: a stale sum of another condition would be wrong.
    for (tItemSumario& it : Sumario.FooterSummaryItems) it.Value = QVariant();
    if (!m_timer_pie) {
        m_timer_pie = new QTimer(this);
        m_timer_pie->setSingleShot(true);
        connect(m_timer_pie, &QTimer::timeout, this, [this] {
            m_pie_tras_pintar = false;
            Calcular_Pie();
        });
    }
    // Already due: it sums whatever condition the list has when it runs.
    if (m_timer_pie->isActive()) return;
    // A timer of no delay can come before the paint that shows the rows, and the sum at a million
    // books takes longer than the rows: while the table is in sight the sum waits for its next
    // paint (or, should none come, for a short while). The window may be on its way to the screen
    // (being shown, or docked in a page not yet painted): the table is in sight as soon as it is.
    QWidget* zona = Zona_Filas_Tabla();
    if (zona && zona->isVisibleTo(zona->window())) {
        if (!m_pie_tras_pintar) {
            zona->installEventFilter(this);
            m_pie_tras_pintar = true;
        }
        m_timer_pie->start(PIE_SIN_PINTAR_MS);
    } else {
        m_timer_pie->start(0);
    }
}

QWidget* TFormModuloLista::Zona_Filas_Tabla() const {
    auto* tabla = dynamic_cast<tVistaTablaGrid*>(gvTable);
    return tabla && tabla->Tabla() ? tabla->Tabla()->viewport() : nullptr;
}

void TFormModuloLista::Seguir_Pie(const tFilaReplicada& Antes, const tFilaReplicada& Despues) {
    ++m_replicas_pie;
    // A sum on its way may or may not have seen this post: it is asked again when it comes.
    ++m_version_pie;
    // Totals not yet known for the list's condition are being counted, the post included.
    if (!gvTable || m_cerrada || m_clave_pie.isEmpty() || m_clave_pie != Clave_Pie()) return;
    tSumarioVista& s = gvTable->DataController()->Summary();
    QVariantList valores = m_valores_pie;
    if (!Seguir_Sumarios_Fila(*gvTable, Antes, Despues, valores)) {
        m_clave_pie.clear();
        Pedir_Pie(s);
        s.Changed();
        return;
    }
    m_valores_pie = valores;
    for (size_t i = 0; i < s.FooterSummaryItems.size(); ++i) s.FooterSummaryItems[i].Value = valores[qsizetype(i)];
    s.Changed();
}

void TFormModuloLista::Pie_Leido_De_Nuevo() {
    // A sum on its way may have been asked before the rows were read: it is asked again.
    ++m_version_pie;
    if (!gvTable || m_cerrada || m_clave_pie.isEmpty()) return;
    m_clave_pie.clear();
    tSumarioVista& s = gvTable->DataController()->Summary();
    Pedir_Pie(s);
    s.Changed();
}

void TFormModuloLista::Calcular_Pie() {
    if (!gvTable || m_cerrada) return;
    const QString clave = Clave_Pie();
    if (clave.isEmpty()) return;
    tSentenciaSumarios sentencia;
    bool aparte = false;
    try {
        aparte = Sentencia_Sumarios_Sql(*gvTable, sentencia) && sentencia.Base;
    } catch (const std::exception& e) {
        qWarning("%s: footer: %s", qPrintable(objectName()), e.what());
    }
    if (!aparte) {
        Calcular_Pie_Aqui(clave);
        return;
    }
    const tSesion& sesion = sentencia.Base->Session();
    const QString base = QStringList{sentencia.Base->Fichero_Local(), sentencia.Base->RemoteDatabase, sesion.RemoteAddress,
                                     QString::number(sesion.RemotePort), sesion.RemoteUser,
                                     QString::number(int(sesion.SessionType))}
                             .join(QLatin1Char('\n'));
    // The same sum already on its way: its answer serves.
    if (m_peticion_pie && m_clave_pedida == clave && m_version_pedida == m_version_pie && m_base_suma == base) return;
    const QString sql = sentencia.Sql.join(QLatin1Char('\n'));
    const Dialecto::tTraduccion t = Dialecto::Traducir(sql, sentencia.Base->Motor());
    // A memory table is seen by the list's own connection alone.
    if (!t.Previas.isEmpty() || sql.contains(QLatin1String("\\memory\\"), Qt::CaseInsensitive)) {
        Calcular_Pie_Aqui(clave);
        return;
    }
    if (!m_suma_aparte || m_base_suma != base) {
        m_suma_aparte = std::make_unique<tConsultaAparte>(Fabrica_Conexion(*sentencia.Base));
        m_base_suma = base;
        connect(m_suma_aparte.get(), &tConsultaAparte::Terminada, this,
                [this](quint64 n, const QVariantList& Fila) { Ejecutar_Protegido([&] { Pie_Calculado(n, Fila); }); });
        connect(m_suma_aparte.get(), &tConsultaAparte::Fallida, this,
                [this](quint64 n, const QString&) { Ejecutar_Protegido([&] { Pie_Fallido(n); }); });
    }
    m_items_pedidos = sentencia.Items;
    m_sql_pedido = sentencia.Sql;
    m_clave_pedida = clave;
    m_version_pedida = m_version_pie;
    m_peticion_pie = m_suma_aparte->Pedir(t.Sql);
}

void TFormModuloLista::Pie_Calculado(quint64 Peticion, const QVariantList& Fila) {
    if (Peticion != m_peticion_pie || m_cerrada || !gvTable) return;
    m_peticion_pie = 0;
    if (m_clave_pedida != Clave_Pie()) return;  // the new condition's sum is asked for on its own
    if (m_version_pedida != m_version_pie) {
        // A post came while it ran: whether the sum saw it cannot be told, so it is asked again.
        Calcular_Pie();
        return;
    }
    tSentenciaSumarios sentencia;
    sentencia.Sql = m_sql_pedido;
    sentencia.Items = m_items_pedidos;
    Aplicar_Sumarios_Sql(*gvTable, sentencia, Fila);
    Recordar_Pie(m_clave_pedida);
}

void TFormModuloLista::Pie_Fallido(quint64 Peticion) {
    if (Peticion != m_peticion_pie || m_cerrada || !gvTable) return;
    m_peticion_pie = 0;
    // Counted here, where an error reaches the user as every other list error does.
    const QString clave = Clave_Pie();
    if (!clave.isEmpty()) Calcular_Pie_Aqui(clave);
}

void TFormModuloLista::Calcular_Pie_Aqui(const QString& Clave) {
    Evento_Sumarios_Sql(*gvTable);
    Recordar_Pie(Clave);
}

void TFormModuloLista::Recordar_Pie(const QString& Clave) {
    m_clave_pie = Clave;
    m_valores_pie.clear();
    for (const tItemSumario& it : gvTable->DataController()->Summary().FooterSummaryItems) m_valores_pie << it.Value;
}

tEstiloGrid* TFormModuloLista::Estilo_Fecha_Limite(tVistaGrid& Vista, qint64 Registro, const QString& Campo) {
    if (Campo.compare(QLatin1String("FechaLimiteDevolucion"), Qt::CaseInsensitive) != 0) return nullptr;
    try {
        const QVariant v = Vista.DataController()->Valor(Registro, Campo);
        if (v.isNull() || !v.isValid()) return nullptr;
        const QDate fecha = v.toDate().isValid() ? v.toDate() : v.toDateTime().date();
        // A due date left behind on an item that came back is not a warning.
        const int campo_prestado = Vista.DataController()->Indice_Campo(QStringLiteral("fPrestado"));
        const bool prestado = campo_prestado < 0 || Vista.DataController()->Valor(Registro, campo_prestado).toBool();
        switch (Color_Prestamo(prestado, fecha, QDate::currentDate(), Opciones.iDiasPrestamo)) {
            case tColorPrestamo::Granate:
                if (!m_granate) m_granate = Crear_Estilo(nullptr, &Vista, 0x000080, true, COLOR_NINGUNO);
                return m_granate;
            case tColorPrestamo::Rojo:
                if (!m_rojo) m_rojo = Crear_Estilo(nullptr, &Vista, 0x0000FF, true, COLOR_NINGUNO);
                return m_rojo;
            default: return nullptr;
        }
    } catch (...) {
        // A cell that cannot be styled is drawn plain.
        return nullptr;
    }
}

void TFormModuloLista::Crear_Panel_Info() {
    PanelInfo = new QWidget(Splitter);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    pcInfo = new QTabWidget(PanelInfo);
    pcInfo->setObjectName(QStringLiteral("pcInfo"));
    pcInfo->setDocumentMode(true);
    auto* capa = new QVBoxLayout(PanelInfo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(pcInfo);
    // Each tab added lays every tab out again (the bar looks for the one under the mouse): the
    // tabs are added without their titles, which are given once all are there, and laid out once.
    QStringList titulos;
    const auto pagina = [this, &titulos](const char* Nombre, const QString& Titulo) {
        auto* p = new QWidget(pcInfo);
        p->setObjectName(QLatin1String(Nombre));
        pcInfo->addTab(p, QString());
        titulos << Titulo;
        return p;
    };
    tsTodos = pagina("tsTodos", QStringLiteral("Información completa"));
    tsInfo = pagina("tsInfo", QStringLiteral("Información"));
    const bool propia = !m_def.Pagina_Propia.isEmpty();
    tsDescripcion = propia ? pagina(m_def.Pagina_Propia.toLatin1().constData(), m_def.Titulo_Pagina_Propia)
                           : pagina("tsDescripcion", m_def.Titulo_Descripcion);
    tsNotas = pagina("tsNotas", QStringLiteral("Notas"));
    tsDocRtf = pagina("tsDocRtf", QStringLiteral("Documento de texto"));
    tsHojaCalc = pagina("tsHojaCalc", QStringLiteral("Hoja de cálculo"));
    tsImagen = pagina("tsImagen", QStringLiteral("Imagen"));
    tsNinguna = pagina("tsNinguna", QStringLiteral("Ninguna"));
    for (int i = 0; i < titulos.size(); ++i) pcInfo->setTabText(i, titulos[i]);
    pcInfo->setTabVisible(pcInfo->indexOf(tsNinguna), false);
    // On the tab bar alone, once the tabs are there: the bar lays every tab out again as each is
    // added.
    Estilo_Pestanas_Panel(pcInfo->tabBar());

    cxVerticalGrid = new tVerticalGrid(tsTodos);
    cxVerticalGrid->setObjectName(QStringLiteral("cxVerticalGrid"));
    cxVerticalGrid->SetRowHeaderWidth(148);
    // The rows reach the view in one step.
    cxVerticalGrid->BeginUpdate();
    bool primera = true;
    for (const tCategoriaModulo& cat : m_def.Categorias) {
        // The first category is the record's own kind, by the function's singular name.
        const QString titulo = primera ? Lista_Funciones_Singular.value(m_def.Funcion & 0x7F, cat.Titulo) : cat.Titulo;
        primera = false;
        tFilaVerticalGrid* c = cxVerticalGrid->AddCategory(titulo);
        c->setObjectName(QStringLiteral("cat") + cat.Titulo);
        Marcar_Texto_Programa(c);
        tDataset* d = Ds->DataSet();
        for (const QString& campo : cat.Campos) {
            const tCampo* f = d ? d->FindField(campo) : nullptr;
            tFilaVerticalGrid* r = cxVerticalGrid->AddEditorRow(campo, f && !f->DisplayLabel.isEmpty() ? f->DisplayLabel : campo, c);
            r->setObjectName(QStringLiteral("vg") + campo);
            Marcar_Texto_Programa(r);
            // Flags, money, pictures and ownership read as the table shows them.
            if (tColumnaGrid* col = gvTable->GetColumnByFieldName(campo); col && col->Properties() && r->EditorCount() > 0) {
                tPropiedadesEditor& p = r->Editors(0).Properties;
                p = *col->Properties();
                // A number centred in its narrow column reads from the left in the card, as every
                // other value: centred across the wide pane it sat far from its caption, under
                // the editor the window opens over it.
                if (p.Tipo == tTipoEditor::Mascara || p.Tipo == tTipoEditor::Texto)
                    p.Alignment = (p.Alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
            }
            if (!m_def.Campo_Web.isEmpty() && campo == m_def.Campo_Web && r->EditorCount() > 0) {
                tEditorVG& e = r->Editors(0);
                tBotonEditorVG b;
                if (FormComun) b.Glyph = FormComun->ilEdicion->Icono(41);
                if (b.Glyph.isNull()) b.Glyph = Icono_Estandar(this, QStyle::SP_DirLinkIcon);
                b.Hint = m_def.Hint_Web;
                e.Buttons.push_back(b);
                e.OnButtonClick = [this](tFilaVerticalGrid&, int, int) {
                    Ejecutar_Protegido([this] {
                        tDataset* d = Ds->DataSet();
                        if (d && d->Active() && !d->IsEmpty()) Abrir_Web(d->FieldByName(m_def.Campo_Web).AsString());
                    });
                };
            }
            if (campo == QLatin1String("sFichero") && r->EditorCount() > 0) {
                tEditorVG& e = r->Editors(0);
                tBotonEditorVG b;
                b.Glyph = AccAbrirDoc->icon();
                b.Hint = AccAbrirDoc->text();
                e.Buttons.push_back(b);
                e.OnButtonClick = [this](tFilaVerticalGrid&, int, int) { AccAbrirDoc->trigger(); };
            }
        }
    }
    cxVerticalGrid->FullExpand();
    cxVerticalGrid->EndUpdate();
    // The record card colours the due date as the lists do.
    cxVerticalGrid->OnGetContentStyle = [this](const tFilaVerticalGrid& Fila, int Editor) {
        tVerticalGrid::tEstiloValorVG estilo;
        if (Fila.Editors(Editor).FieldName.compare(QLatin1String("FechaLimiteDevolucion"), Qt::CaseInsensitive) != 0)
            return estilo;
        try {
            tDataset* d = Ds->DataSet();
            const tCampo* limite = d && d->Active() && !d->IsEmpty() ? d->FindField(Fila.Editors(Editor).FieldName) : nullptr;
            if (!limite || limite->IsNull()) return estilo;
            const tCampo* prestado = d->FindField(QStringLiteral("fPrestado"));
            const QVariant v = limite->Value();
            const QDate fecha = v.toDate().isValid() ? v.toDate() : v.toDateTime().date();
            const tColorPrestamo c = Color_Prestamo(!prestado || (!prestado->IsNull() && prestado->Value().toBool()),
                                                    fecha, QDate::currentDate(), Opciones.iDiasPrestamo);
            estilo.Color = Color_Texto_Prestamo(c);
            estilo.Negrita = c != tColorPrestamo::Ninguno;
        } catch (...) {
            // A value that cannot be styled is drawn plain.
        }
        return estilo;
    };
    auto* l_todos = new QVBoxLayout(tsTodos);
    l_todos->setContentsMargins(0, 0, 0, 0);
    l_todos->addWidget(cxVerticalGrid);

    // The pages but the record card are built when first shown. The summary's picture does not
    // set the pane's least height: its page scrolls, so the pane keeps its height when it shows.
    // Made inside the splitter, the pane is its second part already: added again, the splitter
    // would measure the minimum size of every page built above, which the first layout does anyway.
    if (Splitter->indexOf(PanelInfo) < 0) Splitter->addWidget(PanelInfo);
    // A taller window gives its height to the grid; the pane keeps the height the user chose.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    connect(pcInfo, &QTabWidget::currentChanged, this, [this] { Ejecutar_Protegido([this] { pcInfoChange(); }); });
    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_plegado) return;
        int h = Splitter->sizes().value(1);
        // Not below the minimum while a page is shown.
        m_altura = qMax(h, 120);
        if (h < 120) Colocar_Panel_Info();
    });
}

void TFormModuloLista::Construir_Paginas_Info() {
    for (QWidget* p : {tsInfo, tsDescripcion, tsNotas, tsDocRtf, tsHojaCalc, tsImagen}) Construir_Pagina_Info(p);
}

void TFormModuloLista::Construir_Pagina_Info(QWidget* Pagina) {
    const bool propia = !m_def.Pagina_Propia.isEmpty();
    // The window's own page is the window's to fill; the others are built once.
    if (!Pagina || Pagina->layout() || (propia && Pagina == tsDescripcion) || m_paginas_hechas.contains(Pagina)) return;
    if (Pagina != tsInfo && Pagina != tsDescripcion && Pagina != tsNotas && Pagina != tsDocRtf && Pagina != tsHojaCalc &&
        Pagina != tsImagen)
        return;
    m_paginas_hechas.insert(Pagina);
    if (Pagina == tsInfo) {
        // The summary: the picture and its size beside the main fields.
        ImgInfo = new tImagen(tsInfo);
        ImgInfo->setObjectName(QStringLiteral("ImgInfo"));
        ImgInfo->setFixedSize(174, 250);
        ImgInfo->SetProportional(true);
        ImgInfo->SetCenter(true);
        if (tComandosImagen* c = tComandosImagen::Instancia()) {
            ImgInfo->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(ImgInfo, &QWidget::customContextMenuRequested, c, [c, this](const QPoint& P) {
                c->Habilitar_Acciones();
                c->MenuImagen->popup(ImgInfo->mapToGlobal(P));
            });
        }
        LblTamanoImgInfo = new QLabel(tsInfo);
        LblTamanoImgInfo->setObjectName(QStringLiteral("LblTamanoImgInfo"));
        Marcar_Texto_Programa(LblTamanoImgInfo);
        auto* izquierda = new QVBoxLayout;
        izquierda->addWidget(ImgInfo);
        izquierda->addWidget(LblTamanoImgInfo);
        izquierda->addStretch();
        auto* campos = new QGridLayout;
        campos->setVerticalSpacing(2);
        int fila = 0, columna = 0;
        const int filas = int(m_def.Campos_Info.size() + 1) / 2;
        for (const auto& [texto, campo] : m_def.Campos_Info) {
            QWidget* e;
            if (Es_Campo_Memo(campo)) {
                // A memo (a movie's cast) in a box of a few lines of its own, never cut to one line;
                // a double click opens it whole in the memo viewer.
                auto* m = new tDBMemo(tsInfo);
                m->setObjectName(campo);
                m->SetDataSource(Ds);
                m->SetDataField(campo);
                m->SetReadOnly(true);
                m->setFixedHeight(m->fontMetrics().lineSpacing() * 3 + 8);
                m_memos_info << m;
                e = m;
            } else {
                auto* d = new tDBEdit(tsInfo);
                d->setObjectName(QStringLiteral("edInfo") + campo);
                d->SetDataSource(Ds);
                d->SetDataField(campo);
                d->SetReadOnly(true);
                e = d;
            }
            campos->addWidget(Etiqueta(tsInfo, QStringLiteral("LblInfo") + campo, texto), fila, columna);
            if (!m_def.Campo_Web.isEmpty() && campo == m_def.Campo_Web) {
                // The address with the button that opens it, one pixel to its right.
                BtnWeb = new QToolButton(tsInfo);
                BtnWeb->setObjectName(QStringLiteral("BtnWeb"));
                BtnWeb->setToolTip(m_def.Hint_Web);
                BtnWeb->setFocusPolicy(Qt::NoFocus);
                if (FormComun) BtnWeb->setIcon(FormComun->ilEdicion->Icono(41));
                if (BtnWeb->icon().isNull()) BtnWeb->setIcon(Icono_Estandar(this, QStyle::SP_DirLinkIcon));
                connect(BtnWeb, &QToolButton::clicked, this, [this] {
                    Ejecutar_Protegido([this] {
                        tDataset* d = Ds->DataSet();
                        if (d && d->Active() && !d->IsEmpty()) Abrir_Web(d->FieldByName(m_def.Campo_Web).AsString());
                    });
                });
                auto* h = new QHBoxLayout;
                h->setSpacing(1);
                h->addWidget(e);
                h->addWidget(BtnWeb);
                campos->addLayout(h, fila, columna + 1);
            } else {
                campos->addWidget(e, fila, columna + 1);
            }
            if (++fila == filas) {
                fila = 0;
                columna += 2;
            }
        }
        if (!propia) {
            auto* descripcion = new tDBMemo(tsInfo);
            descripcion->setObjectName(QStringLiteral("mInfoDescripcion"));
            descripcion->SetDataSource(Ds);
            descripcion->SetDataField(m_def.Campo_Descripcion);
            descripcion->SetReadOnly(true);
            campos->addWidget(Etiqueta(tsInfo, QStringLiteral("LblInfoDescripcion"), m_def.Titulo_Descripcion), filas, 0);
            campos->addWidget(descripcion, filas, 1, 1, 3);
        } else {
            campos->setRowStretch(filas, 1);
        }
        campos->setColumnStretch(1, 1);
        campos->setColumnStretch(3, 1);
        // The summary scrolls in a short pane: its fields' height would otherwise be the pane's
        // least height, squeeze the list above to a couple of rows and hold the splitter still.
        auto* marco = new QScrollArea(tsInfo);
        marco->setObjectName(QStringLiteral("sbInfo"));
        marco->setFrameShape(QFrame::NoFrame);
        marco->setWidgetResizable(true);
        marco->viewport()->setAutoFillBackground(false);
        auto* contenido = new QWidget;
        contenido->setObjectName(QStringLiteral("PanelInfoCampos"));
        auto* l_info = new QHBoxLayout(contenido);
        l_info->addLayout(izquierda);
        l_info->addLayout(campos, 1);
        marco->setWidget(contenido);
        auto* l_pagina = new QVBoxLayout(tsInfo);
        l_pagina->setContentsMargins(0, 0, 0, 0);
        l_pagina->addWidget(marco);

    }
    const auto memo = [this](QWidget* Pagina, const char* Nombre) {
        auto* m = new tDBMemo(Pagina);
        m->setObjectName(QLatin1String(Nombre));
        m->SetDataSource(Ds);
        m->SetDataField(QLatin1String(Nombre));
        m->SetReadOnly(true);
        auto* l = new QVBoxLayout(Pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m);
        return m;
    };
    if (Pagina == tsDescripcion) {
        mDescripcion = memo(tsDescripcion, "mDescripcion");
        mDescripcion->SetDataField(m_def.Campo_Descripcion);
        if (m_def.Campo_Descripcion != QLatin1String("mDescripcion")) {
            mDescripcion->setObjectName(m_def.Campo_Descripcion);
            mDescripcion->setToolTip(m_def.Titulo_Descripcion);
        }
    }
    if (Pagina == tsNotas) mNotas = memo(tsNotas, "mNotas");
    if (Pagina == tsDocRtf) {
        mDocRtf = new tDBRichEdit(tsDocRtf);
        mDocRtf->setObjectName(QStringLiteral("mDocRtf"));
        mDocRtf->setToolTip(QStringLiteral("Documento de texto"));
        mDocRtf->SetDataSource(Ds);
        mDocRtf->SetDataField(QStringLiteral("mDocRtf"));
        {
            auto* l = new QVBoxLayout(tsDocRtf);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(mDocRtf);
        }
    }
    if (Pagina == tsHojaCalc) {
        // The record's spreadsheet, read-only, loaded once the selection rests on a record.
        cxSSBook = new tVistaHoja(tsHojaCalc);
        cxSSBook->setObjectName(QStringLiteral("cxSSBook"));
        cxSSBook->Poner_Libro(new tLibro(cxSSBook));
        CargaHojaInfo = new tCargaHojaInfo(cxSSBook, Ds->DataSet());
        auto* l = new QVBoxLayout(tsHojaCalc);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(cxSSBook);
    }
    if (Pagina == tsImagen) {
        auto* desplazable = new QScrollArea(tsImagen);
        desplazable->setObjectName(QStringLiteral("sbImagen"));
        desplazable->setWidgetResizable(true);
        Imagen = new tImagen(desplazable);
        Imagen->setObjectName(QStringLiteral("Imagen"));
        desplazable->setWidget(Imagen);
        {
            auto* l = new QVBoxLayout(tsImagen);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(desplazable);
        }
    }
    // The page's fields follow the record while the page is shown, and catch up when it shows
    // again: stepping with another page shown does not load them at each move.
    for (tDBEdit* e : Pagina->findChildren<tDBEdit*>()) e->Enlace()->SetCargarVisible(true);
    for (tDBMemo* m : Pagina->findChildren<tDBMemo*>()) m->Enlace()->SetCargarVisible(true);
    // Built after the window was set up: what the set-up does to such controls, done to these.
    if (!m_modulo_preparado) return;
    Leer_Idioma_Parte(this, Pagina);
    // The memos of the information pages are information fields: their font and colour.
    if (Pagina == tsNotas || Pagina == tsDescripcion || Pagina == tsInfo) Preparar_Paneles_Info(Pagina);
    if (Pagina == tsDocRtf) Preparar_DocRtf_Info(this);
    if (Pagina == tsImagen) Preparar_Imagen_Info(this);
    if (Pagina == tsHojaCalc) {
        // As the list's set-up prepares a spreadsheet it finds.
        auto* impresora = findChild<tImpresoraInforme*>(QStringLiteral("dxPrinter"));
        Preparar_cxSpreadSheet(cxSSBook, this, Id_Usuario_Actual, Lista_Funciones.value(m_def.Funcion & 0x7F), nullptr,
                               impresora ? impresora : new tImpresoraInforme(this), &Texto_Cabecera_Informe,
                               &Texto_Pie_Informe);
        Preparar_HojaCalc_Info(this);
    }
    Aplicar_Aspecto_Controles(Pagina);
    if (FormComun) {
        if (Pagina == tsNotas) FormComun->Asignar_Memo(mNotas);
        if (Pagina == tsDescripcion && mDescripcion) FormComun->Asignar_Memo(mDescripcion);
        if (Pagina == tsInfo)
            for (tDBMemo* m : m_memos_info) FormComun->Asignar_Memo(m);
    }
    // Controls made on a page already on screen show only when told.
    if (Pagina->isVisible())
        for (QWidget* w : Pagina->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) w->show();
}

void TFormModuloLista::Crear_Menus() {
    MenuInfo = new QMenu(this);
    MenuInfo->setObjectName(QStringLiteral("MenuInfo"));
    const char* nombres[] = {"OpcInfoTodos",  "OpcInfoInfo",     "OpcInfoDescripcion", "OpcInfoNotas",
                             "OpcInfoDocRtf", "OpcInfoHojaCalc", "OpcInfoImagen"};
    const QString textos[] = {QStringLiteral("Información completa"), QStringLiteral("Información"),
                              m_def.Pagina_Propia.isEmpty() ? m_def.Titulo_Descripcion : m_def.Titulo_Pagina_Propia,
                              QStringLiteral("N&otas"),
                              QStringLiteral("Documento de texto"),   QStringLiteral("Hoja de cálculo"),
                              QStringLiteral("Imagen")};
    auto* grupo = new QActionGroup(MenuInfo);
    for (int i = 0; i < 7; ++i) {
        QAction* a = MenuInfo->addAction(textos[i]);
        a->setObjectName(i == 2 && !m_def.Pagina_Propia.isEmpty() ? QString(QStringLiteral("OpcInfo") + m_def.Pagina_Propia.mid(2))
                                                                  : QString::fromLatin1(nombres[i]));
        a->setCheckable(true);
        grupo->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { Mostrar_Pagina_Info(i); });
    }
    MenuInfo->addSeparator();
    QAction* ninguna = MenuInfo->addAction(QStringLiteral("&Ninguna"));
    ninguna->setObjectName(QStringLiteral("OpcInfoNinguna"));
    ninguna->setCheckable(true);
    grupo->addAction(ninguna);
    connect(ninguna, &QAction::triggered, this, [this] { Mostrar_Pagina_Info(7); });
    if (auto* b = findChild<QToolButton*>(QStringLiteral("BtnVentanaInfo"))) b->setMenu(MenuInfo);

    MenucxGrid = new QMenu(this);
    MenucxGrid->setObjectName(QStringLiteral("MenucxGrid"));
    MenucxGrid->addAction(AccAbrirDoc);
    MenucxGrid->addSeparator();
    MenucxGrid->addActions({AccVer, AccEditar, AccCrear, AccCopiar});
    MenucxGrid->addSeparator();
    if (FormComun) {
        auto* p = MenucxGrid->addMenu(QStringLiteral("Préstamos"));
        p->setObjectName(QStringLiteral("OpcPrestamosGrid"));
        p->menuAction()->setText(FormComun->AccPrestamos->text());
        Marcar_Texto_Programa(p);
        MenucxGrid->addSeparator();
    }
    MenucxGrid->addAction(AccEliminar);
    MenucxGrid->addSeparator();
    MenucxGrid->addAction(AccInformes);
    if (FormPrincipal && FormPrincipal->AccCerrarFuncion) {
        MenucxGrid->addSeparator();
        MenucxGrid->addAction(FormPrincipal->AccCerrarFuncion);
    }

    // It shows the record keys beside the commands, though the shared commands hold the keys.
    MainMenu = new tMenuTeclas(m_def.Menu, this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->addActions({AccVerBarraFiltros, AccSupFiltrosCategorias});
    MainMenu->addSeparator();
    OpcMenuVentanaInfo = MainMenu->addMenu(AccVentanaInfo->text());
    OpcMenuVentanaInfo->setObjectName(QStringLiteral("OpcMenuVentanaInfo"));
    MainMenu->addSeparator();
    MainMenu->addAction(AccAbrirDoc);
    MainMenu->addSeparator();
    MainMenu->addActions({AccVer, AccEditar, AccCrear, AccCopiar});
    MainMenu->addSeparator();
    if (FormComun) {
        auto* p = MainMenu->addMenu(QStringLiteral("Préstamos"));
        p->setObjectName(QStringLiteral("OpcPrestamos"));
        p->menuAction()->setText(FormComun->AccPrestamos->text());
        Marcar_Texto_Programa(p);
        MainMenu->addSeparator();
    }
    MainMenu->addAction(AccEliminar);
    MainMenu->addSeparator();
    MainMenu->addAction(AccInformes);
}

// ---------------------------------------------------------------------------------------------
// Show and close.

void TFormModuloLista::showEvent(QShowEvent* E) {
    Preparar_Modulo();
    tFormMdi::showEvent(E);
    if (m_mostrada || E->spontaneous()) return;
    m_mostrada = true;
    m_cerrada = false;
    Ejecutar_Protegido([this] { Paso_Mostrar(); });
}

void TFormModuloLista::Paso_Mostrar() {
    TimerAfterScroll->stop();
    // Whatever happens below, a later change of level opens the list again as it always does.
    const auto soltar = qScopeGuard([this] {
        if (tInfocxGrid* info = Info_Grid(cxGrid)) info->Apertura_Propia = false;
    });
    if (!Ds->DataSet() && Dataset()) Ds->SetDataSet(Dataset());
    const tAjustesModulo a = Leer_Ajustes(m_def);
    const bool recordar = Opciones.fRecordarParametros != 0 && a.Guardado;
    {
        const QSignalBlocker b(AccVerBarraFiltros);
        AccVerBarraFiltros->setChecked(recordar ? a.Barra_Filtros : true);
    }
    Barra_Filtros(AccVerBarraFiltros->isChecked());

    cbEstado->clear();
    cbEstado->addItems(Estados(m_def));
    cbEstado->setCurrentIndex(-1);

    // One editor for the window's whole life, made when the first command needs it: its lookups
    // and pages would hold back the window's first rows.

    // The information pages are offered in the main menu too.
    OpcMenuVentanaInfo->clear();
    for (QAction* a : MenuInfo->actions()) {
        if (a->isSeparator()) {
            OpcMenuVentanaInfo->addSeparator();
            continue;
        }
        QAction* copia = OpcMenuVentanaInfo->addAction(a->text());
        copia->setObjectName(a->objectName() + QStringLiteral("Menu"));
        copia->setCheckable(true);
        copia->setEnabled(a->isEnabled());
        connect(copia, &QAction::triggered, a, &QAction::trigger);
    }
    Marcar_Texto_Programa(OpcMenuVentanaInfo);

    Filtrar_Al_Cambiar = false;
    // People slots: their own roles. Their person lists are read when the combo needs them (a
    // person to show, its list dropped down), not to open the window.
    for (size_t i = 0; i < Combos_Rol.size(); ++i) {
        if (!Combos_Rol[i]) continue;
        Combos_Rol[i]->setCurrentIndex(m_def.Filtros[i].Rol_Defecto);
        Filtrar_Personas(i);
        Combos_Filtro[i]->Cargar();
    }
    Restaurar_Filtros_Propios(recordar);
    if (recordar) {
        for (size_t i = 0; i < Combos_Rol.size(); ++i)
            if (Combos_Rol[i] && i < a.Roles.size() && a.Roles[i] >= 0 && a.Roles[i] < Combos_Rol[i]->count()) {
                Combos_Rol[i]->setCurrentIndex(a.Roles[i]);
                Filtrar_Personas(i);
            }
        for (size_t i = 0; i < Combos_Filtro.size(); ++i)
            if (a.Claves[i] >= 0) {
                Combos_Filtro[i]->SetKeyValue(a.Claves[i]);
                Filtro_Cambiado(Combos_Filtro[i]);
            }
        if (a.Estado >= 0 && a.Estado < cbEstado->count()) {
            cbEstado->setCurrentIndex(a.Estado);
            Filtro_Cambiado(cbEstado);
        }
        if (a.Anio >= 0 && a.Anio < cbFiltroAnio->count()) {
            cbFiltroAnio->setCurrentIndex(a.Anio);
            Filtro_Cambiado(cbFiltroAnio);
        }
        if (!a.Titulo.isEmpty()) {
            const QSignalBlocker b(edFiltroTitulo);
            edFiltroTitulo->setText(a.Titulo);
            BtnSupFiltroTitulo->setEnabled(true);
        }
        if (a.Altura_Info > 0) m_altura = a.Altura_Info;
    }
    Filtrar_Al_Cambiar = true;
    Aplicar_Filtros();
    Mostrar_Pagina_Info(recordar ? a.Pagina_Info : 0);

    if (FormComun) {
        if (mDescripcion) FormComun->Asignar_Memo(mDescripcion);
        if (mNotas) FormComun->Asignar_Memo(mNotas);
        for (tDBMemo* m : m_memos_info) FormComun->Asignar_Memo(m);
    }
    if (tDataset* d = Ds->DataSet()) {
        d->AfterScroll = [this](tDataset&) { Al_Desplazar_Registro(); };
        Al_Desplazar_Registro();
    }
}

void TFormModuloLista::closeEvent(QCloseEvent* E) {
    try {
        Paso_Cerrar();
    } catch (const std::exception& e) {
        qWarning("%s: closing: %s", qPrintable(objectName()), e.what());
    }
    tFormMdi::closeEvent(E);
}

void TFormModuloLista::Paso_Cerrar() {
    if (!m_mostrada || m_cerrada) return;
    m_cerrada = true;
    m_mostrada = false;
    TimerFiltro->stop();
    // A sum still running is of no more use.
    if (m_suma_aparte) m_suma_aparte->Cancelar();
    m_peticion_pie = 0;
    TimerAfterScroll->stop();
    tDataset* d = Ds->DataSet();
    if (d) d->AfterScroll = nullptr;
    for (tComboFiltroLookup* c : Combos_Filtro) c->hidePopup();
    // Written at every close, whatever the option: it decides only whether they come back.
    tAjustesModulo a;
    a.Barra_Filtros = AccVerBarraFiltros->isChecked();
    for (tComboFiltroLookup* c : Combos_Filtro) a.Claves.push_back(qint32(c->KeyValue()));
    for (QComboBox* r : Combos_Rol) a.Roles.push_back(r && !r->currentText().isEmpty() ? r->currentIndex() : -1);
    a.Estado = cbEstado->currentText().isEmpty() ? -1 : cbEstado->currentIndex();
    a.Anio = cbFiltroAnio->currentIndex();
    a.Titulo = edFiltroTitulo->text().left(30);
    a.Pagina_Info = Pagina_Info();
    a.Altura_Info = Altura_Panel_Info();
    Guardar_Filtros_Propios();
    Escribir_Ajustes(m_def, a);
    m_editor.reset();
    for (tDataset* t : Tablas_Personas)
        if (t && t->Active()) t->Close();
    cxVerticalGrid->SetDataSource(nullptr);
    if (d && d->Active() && !fModal) d->Close();
}

// ---------------------------------------------------------------------------------------------
// Filters.

tValoresFiltro TFormModuloLista::Valores_Filtro() const {
    tValoresFiltro v;
    for (size_t i = 0; i < Combos_Filtro.size(); ++i) {
        tComboFiltroLookup* c = Combos_Filtro[i];
        v.Claves.push_back(c->KeyValue());
        v.Nombres.push_back(c->KeyValue() >= 0 ? c->currentText() : QString());
        v.Roles.push_back(Combos_Rol[i] ? Combos_Rol[i]->currentIndex() : -1);
    }
    v.Anio = cbFiltroAnio->currentIndex() >= 0 ? cbFiltroAnio->currentText() : QString();
    v.Estado = cbEstado->currentText().isEmpty() ? -1 : cbEstado->currentIndex();
    v.Titulo = edFiltroTitulo->text();
    v.Propias = Condiciones_Propias();
    v.Enlaces_Nombres = FormModuloDatos && FormModuloDatos->Enlaces_Nombres();
    return v;
}

void TFormModuloLista::Aplicar_Filtros() {
    if (!Filtrar_Al_Cambiar) return;
    const QString condicion = Condicion_Filtros(m_def, Valores_Filtro(), QDate::currentDate());
    AccSupFiltrosCategorias->setEnabled(!condicion.isEmpty());
    tDataset* d = Ds->DataSet();
    if (FormModuloDatos && d) {
        const int i = FormModuloDatos->Indice_Filtro_Externo(*d);
        if (i >= 0 && (condicion != FormModuloDatos->Filtro_Externo[size_t(i)] || !m_construida)) {
            FormModuloDatos->Filtro_Externo[size_t(i)] = condicion;
            // The first build after the window is shown: should anything have opened the list
            // before (the layouts leave it closed), it stands on a record in table order, not
            // one the user chose. Closed first, it
            // opens on its first row in the list's order instead of looking for that record
            // again, which at a million books means counting every row before it.
            if (!m_construida && d->Active()) d->Close();
            m_construida = true;
            ++Num_Construcciones;
            // The builder refreshes the panes for the record it reopens on; a closed list is
            // opened here, on its first record.
            const bool abierta = d->Active();
            FormModuloDatos->Construir_Query_Browse(*d, cxGrid);
            if (!abierta && !d->Active()) d->Open();
            else d = nullptr;
        }
    }
    if (d && d->Active() && d->AfterScroll) d->AfterScroll(*d);
    if (cxGrid && cxGrid->isVisible() && !edFiltroTitulo->hasFocus()) cxGrid->setFocus();
}

void TFormModuloLista::Aplicar_Filtro_Titulo() {
    TimerFiltro->stop();
    BtnSupFiltroTitulo->setEnabled(!edFiltroTitulo->text().isEmpty());
    Aplicar_Filtros();
}

void TFormModuloLista::Filtro_Cambiado(QWidget* Control) {
    for (size_t i = 0; i < Combos_Filtro.size(); ++i)
        if (Combos_Filtro[i] == Control) Botones_Filtro[i]->setEnabled(Combos_Filtro[i]->KeyValue() >= 0);
    if (Control == cbEstado) BtnSupFiltroEstado->setEnabled(!cbEstado->currentText().isEmpty());
    if (Control == cbFiltroAnio) BtnSupFiltroAnio->setEnabled(!cbFiltroAnio->currentText().isEmpty());
    Aplicar_Filtros();
}

void TFormModuloLista::Elegir_Rol(int Indice, int Rol) {
    if (Indice < 0 || size_t(Indice) >= Combos_Rol.size() || !Combos_Rol[size_t(Indice)]) return;
    Combos_Rol[size_t(Indice)]->setCurrentIndex(Rol);
    Filtrar_Personas(size_t(Indice));
}

void TFormModuloLista::Filtrar_Personas(size_t Indice) {
    QComboBox* rol = Combos_Rol[Indice];
    tDataset* personas = Tablas_Personas[Indice];
    if (!rol || !personas || rol->view()->isVisible()) return;
    const tFiltroLookupModulo& f = m_def.Filtros[Indice];
    const int k = rol->currentIndex();
    const QString filtro = k >= 1 && f.Condicion_Rol ? f.Condicion_Rol(k) : QString();
    tComboFiltroLookup* combo = Combos_Filtro[Indice];
    // Only when the person list would change.
    if (personas->Filtered() ? personas->Filter() != filtro : !filtro.isEmpty()) {
        personas->SetFilter(filtro);
        personas->SetFiltered(!filtro.isEmpty());
        if (personas->Active()) personas->Refresh();
        combo->Cargar();
        // The person stays only when the narrowed list still holds them.
        combo->SetKeyValue(combo->KeyValue());
    }
    if (combo->KeyValue() >= 0 && !combo->currentText().isEmpty())
        Filtro_Cambiado(combo);
    else if (Botones_Filtro[Indice]->isEnabled())
        Botones_Filtro[Indice]->click();
}

void TFormModuloLista::Elegir_Filtro(int Indice, qint64 Clave) {
    if (Indice < 0 || size_t(Indice) >= Combos_Filtro.size()) return;
    Combos_Filtro[size_t(Indice)]->SetKeyValue(Clave);
    Filtro_Cambiado(Combos_Filtro[size_t(Indice)]);
}

void TFormModuloLista::Quitar_Filtro(QToolButton* Boton) {
    if (!Confirmar_Quitar_Filtros(!Filtrar_Al_Cambiar, false)) return;
    Boton->setEnabled(false);
    for (size_t i = 0; i < Botones_Filtro.size(); ++i)
        if (Botones_Filtro[i] == Boton) {
            Combos_Filtro[i]->SetKeyValue(-1);
            Filtro_Cambiado(Combos_Filtro[i]);
            return;
        }
    if (Boton == BtnSupFiltroEstado) {
        cbEstado->setCurrentIndex(-1);
        Filtro_Cambiado(cbEstado);
    } else if (Boton == BtnSupFiltroAnio) {
        cbFiltroAnio->setCurrentIndex(-1);
        Filtro_Cambiado(cbFiltroAnio);
    } else if (Boton == BtnSupFiltroTitulo) {
        const QSignalBlocker b(edFiltroTitulo);
        edFiltroTitulo->clear();
        Aplicar_Filtro_Titulo();
    }
}

void TFormModuloLista::Suprimir_Filtros() {
    if (!Confirmar_Quitar_Filtros(!Filtrar_Al_Cambiar, true)) return;
    Filtrar_Al_Cambiar = false;
    // In the bar's order; a failure half-way still leaves the window filtering again.
    auto fin = qScopeGuard([this] {
        Filtrar_Al_Cambiar = true;
        Aplicar_Filtros();
    });
    std::vector<QToolButton*> botones = Botones_Filtro_Propios();
    for (size_t i = 0; i < m_def.Filtros.size(); ++i)
        if (m_def.Filtros[i].Barra != 2) botones.push_back(Botones_Filtro[i]);
    botones.push_back(BtnSupFiltroAnio);
    for (size_t i = 0; i < m_def.Filtros.size(); ++i)
        if (m_def.Filtros[i].Barra == 2) botones.push_back(Botones_Filtro[i]);
    botones.push_back(BtnSupFiltroEstado);
    botones.push_back(BtnSupFiltroTitulo);
    for (QToolButton* b : botones)
        if (b->isEnabled()) b->click();
}

QVariant TFormModuloLista::Clave_Filtro(const QString& Campo) const {
    for (size_t i = 0; i < m_def.Filtros.size(); ++i)
        if (m_def.Filtros[i].Campo.compare(Campo, Qt::CaseInsensitive) == 0) {
            const qint64 k = Combos_Filtro[i]->KeyValue();
            return k >= 0 ? QVariant(k) : QVariant();
        }
    return QVariant();
}

void TFormModuloLista::Barra_Filtros(bool Visible) {
    if (!Visible)
        for (tComboFiltroLookup* c : Combos_Filtro) c->hidePopup();
    PanelFiltros->setVisible(Visible);
    AccVerBarraFiltros->setText(Visible ? QStringLiteral("Hide filters panel") : QStringLiteral("Show filters panel"));
    const QString hint = Visible ? QStringLiteral("Hide the global filters panel") : QStringLiteral("Show the global filters panel");
    AccVerBarraFiltros->setToolTip(hint);
    AccVerBarraFiltros->setStatusTip(hint);
    if (isVisible() && cxGrid) cxGrid->setFocus();
}

bool TFormModuloLista::Es_Control_Filtro(const QObject* Objeto) const {
    if (!Objeto) return false;
    if (Objeto == cbEstado || Objeto == cbFiltroAnio || Objeto == edFiltroTitulo) return true;
    for (const QWidget* c : Combos_Filtro)
        if (c && (Objeto == c || c->isAncestorOf(qobject_cast<const QWidget*>(Objeto)))) return true;
    for (const QWidget* c : Combos_Rol)
        if (c && Objeto == c) return true;
    return false;
}

bool TFormModuloLista::eventFilter(QObject* Objeto, QEvent* Evento) {
    m_listas_filtro.Al_Evento(Objeto, Evento);
    if (m_pie_tras_pintar && Evento->type() == QEvent::Paint && Objeto == Zona_Filas_Tabla()) {
        // Started during the paint, the timer fires once the rows are on the screen.
        Objeto->removeEventFilter(this);
        m_timer_pie->start(0);
        return false;
    }
    if (m_modal_info && Objeto == m_modal_info && Evento->type() == QEvent::Hide) {
        // The dialog that held the pane back has closed: the pane shows the record now.
        m_modal_info->removeEventFilter(this);
        m_modal_info = nullptr;
        QTimer::singleShot(0, this, [this] { Ejecutar_Protegido([this] { Al_Desplazar_Registro(); }); });
        return false;
    }
    if (Evento->type() == QEvent::ShortcutOverride) {
        // Delete deletes the record the grid shows only from the grid: in a filter control it is
        // that control's key, never a question about deleting the record.
        auto* k = static_cast<QKeyEvent*>(Evento);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && Es_Control_Filtro(Objeto)) {
            k->accept();
            return true;
        }
        // Enter in the title box applies its text at once: left to the shortcuts, the record
        // commands' Enter would take the key, and the list would wait for the typing pause.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && Objeto == edFiltroTitulo) {
            m_intro_filtro.start();
            k->accept();
            return true;
        }
    }
    if (Evento->type() == QEvent::KeyPress || Evento->type() == QEvent::ShortcutOverride) {
        // Enter that settles a filter (its drop-down closed, its text applied) is that
        // control's: it must not go on to edit the record the grid then shows.
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) m_intro_filtro.start();
    }
    if (Evento->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Period) {
            QToolButton* boton = nullptr;
            for (size_t i = 0; i < Combos_Filtro.size(); ++i)
                if (Objeto == Combos_Filtro[i]) boton = Botones_Filtro[i];
            if (Objeto == cbEstado) boton = BtnSupFiltroEstado;
            if (Objeto == cbFiltroAnio) boton = BtnSupFiltroAnio;
            // A role combo goes back to its slot's own role.
            for (size_t i = 0; i < Combos_Rol.size(); ++i)
                if (Combos_Rol[i] && Objeto == Combos_Rol[i]) {
                    Ejecutar_Protegido([&] { Elegir_Rol(int(i), m_def.Filtros[i].Rol_Defecto); });
                    return true;
                }
            if (boton && boton->isEnabled()) {
                boton->click();
                return true;
            }
        }
    }
    return tFormMdi::eventFilter(Objeto, Evento);
}

// ---------------------------------------------------------------------------------------------
// Records.

void TFormModuloLista::Operacion_Registro(int Operacion) {
    // The shared commands' keys reach the window as record operations.
    switch (Operacion) {
        case orEditar:
            if (AccEditar->isEnabled()) AccEditar->trigger();
            break;
        case orNuevo:
            if (AccCrear->isEnabled()) AccCrear->trigger();
            break;
        case orCopiar:
            if (AccCopiar->isEnabled()) AccCopiar->trigger();
            break;
        case orEliminar:
            if (AccEliminar->isEnabled()) AccEliminar->trigger();
            break;
        default:
            break;
    }
}

void TFormModuloLista::Ejecutar_Editor(int Modo, bool Copiar) {
    tDataset* d = Ds->DataSet();
    if (!d) return;
    if (Modo != 2 || Copiar) {
        if (!d->Active() || d->IsEmpty()) {
            Avisar(QString(), QStringLiteral("This list has no records"), taAdvertencia);
            return;
        }
    }
    if (!m_editor) m_editor = Crear_Editor(*this);
    if (!m_editor) return;
    // The session's end may close this window while its editor is open: then nothing is left to
    // refresh.
    const QPointer<TFormModuloLista> vivo(this);
    // A saved, added or deleted record changes the footer's sum under the same condition: the
    // post carried into the list moves it (Seguir_Pie). A change the list saw some other way
    // (read again whole, or nothing carried) has the footer counted again.
    const quint64 version = d->Version(), replicas = m_replicas_pie;
    const auto seguir_pie = [&] {
        if (Modo != 0 && m_replicas_pie == replicas && d->Version() != version) {
            m_clave_pie.clear();
            ++m_version_pie;
        }
    };
    // The pane follows the record the editor leaves as soon as the dialog has gone, before the
    // window is drawn again: caught up after the run, the pane was drawn with the record's new
    // values among the rows its old ones filled (a row the save filled missing, one it emptied
    // shown blank), then again.
    QMetaObject::Connection al_cerrar;
    if (auto* dialogo = dynamic_cast<QDialog*>(m_editor.get()))
        al_cerrar = connect(dialogo, &QDialog::finished, this, [this] { Ejecutar_Protegido([this] { Al_Desplazar_Registro(); }); });
    const auto soltar = qScopeGuard([&al_cerrar] { QObject::disconnect(al_cerrar); });
    try {
        m_editor->Editar_Registro(Modo, Copiar);
    } catch (...) {
        if (!vivo) throw;
        seguir_pie();
        Habilitar_Acciones(-1);
        Al_Desplazar_Registro();
        throw;
    }
    if (!vivo) return;
    seguir_pie();
    if (cxGrid) PanelNumReg->setText(QString::number(Num_Registros_Disponibles(cxGrid->ActiveView())));
    Habilitar_Acciones(-1);
    // Followed when the dialog closed, on this record as it stands now: not a second time.
    if (!(d == m_info_dataset && d->Version() == m_info_version && d->RecNo() == m_info_registro)) Al_Desplazar_Registro();
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

void TFormModuloLista::Habilitar_Acciones(int Num_Registros) {
    tFormMdi::Habilitar_Acciones(Num_Registros);
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active() || d->IsEmpty()) AccAbrirDoc->setEnabled(false);
}

QMenu* TFormModuloLista::Fusionar_Menu() { return MainMenu; }

QAction* TFormModuloLista::Tras_Copiar(QWidget* Barra_O_Menu) const {
    const QList<QAction*> acciones = Barra_O_Menu->actions();
    const int i = acciones.indexOf(AccCopiar);
    return i >= 0 && i + 1 < acciones.size() ? acciones.at(i + 1) : nullptr;
}

bool TFormModuloLista::Foco_Fuera_Grid() const {
    // A drop-down list open over the window takes the keys first.
    if (QApplication::activePopupWidget()) return true;
    QWidget* f = window()->focusWidget();
    if (!f) return false;
    // Enter and Delete belong to the grid: not to the filter bar, nor to a drop-down list open
    // over it (a window of its own), nor to any other control.
    return !(f == cxGrid || cxGrid->isAncestorOf(f));
}

// ---------------------------------------------------------------------------------------------
// The information pane.

int TFormModuloLista::Pagina_Info() const { return m_plegado ? pcInfo->count() - 1 : pcInfo->currentIndex(); }
bool TFormModuloLista::Panel_Info_Plegado() const { return m_plegado; }
int TFormModuloLista::Altura_Panel_Info() const { return m_altura; }

int TFormModuloLista::Minimo_Lista() const {
    // 120 pixels hold the view tabs, the header, the footer, the navigator and two rows; three
    // more rows keep a list to browse.
    const auto* t = gvTable ? dynamic_cast<const tVistaTablaGrid*>(gvTable) : nullptr;
    const int fila = t && t->Tabla() ? t->Tabla()->verticalHeader()->defaultSectionSize() : fontMetrics().height() + 6;
    return 120 + 3 * fila;
}

void TFormModuloLista::Colocar_Panel_Info() {
    PanelInfo->setVisible(!m_plegado);
    if (m_plegado) return;
    const int total = Splitter->height() > 0 ? Splitter->height() : height();
    const int h = total > 0 ? qMin(m_altura, qMax(120, total - Minimo_Lista())) : m_altura;
    Splitter->setSizes({qMax(0, total - h), h});
}

void TFormModuloLista::Mostrar_Pagina_Info(int Indice) {
    const int ultima = pcInfo->count() - 1;
    if (Indice == -1) {
        Indice = pcInfo->currentIndex() + 1;
        // The greyed pages are passed over; the last one wraps to the first.
        while (Indice <= ultima && !pcInfo->isTabEnabled(Indice)) ++Indice;
        if (Indice > ultima) Indice = 0;
    }
    if (Indice > ultima || Indice < 0) Indice = ultima;
    if (!pcInfo->isTabEnabled(Indice)) Indice = 0;
    const bool plegar = Indice == ultima;
    if (plegar && !m_plegado) {
        m_plegado = true;
    } else if (!plegar && m_plegado) {
        m_plegado = false;
    }
    {
        const QSignalBlocker b(pcInfo);
        pcInfo->setCurrentIndex(Indice);
    }
    Colocar_Panel_Info();
    pcInfoChange();
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

void TFormModuloLista::pcInfoChange() {
    // A collapsed pane shows no page, whatever the tabs hold.
    QWidget* activa = m_plegado ? nullptr : pcInfo->currentWidget();
    // Checks the page's item here and in the main menu's copy.
    if (m_plegado) {
        if (QAction* n = MenuInfo->findChild<QAction*>(QStringLiteral("OpcInfoNinguna"))) n->setChecked(true);
    } else {
        Marcar_Menu_Pagina_Activa(MenuInfo, nullptr, pcInfo);
    }
    const QList<QAction*> propias = MenuInfo->actions(), copias = OpcMenuVentanaInfo->actions();
    for (int i = 0; i < propias.size() && i < copias.size(); ++i) copias[i]->setChecked(propias[i]->isChecked());
    // A page is built when it is first shown: most users look at one or two of them.
    Construir_Pagina_Info(activa);
    if (activa == tsHojaCalc && CargaHojaInfo) CargaHojaInfo->Registro_Cambiado();
    if (activa == tsTodos) {
        cxVerticalGrid->SetDataSource(Ds);
        Ocultar_Filas_Vacias(cxVerticalGrid);
    } else {
        cxVerticalGrid->SetDataSource(nullptr);
    }
    Mostrar_Imagen_Info();
    Al_Desplazar_Propio();
}

void TFormModuloLista::Mostrar_Imagen_Info() {
    tDataset* d = Ds->DataSet();
    QWidget* activa = pcInfo->currentWidget();
    if (activa == tsInfo && ImgInfo) {
        Mostrar_Imagen_Registro(d, ImgInfo, nullptr, true);
        qint64 bytes = 0;
        if (d && d->Active() && !d->IsEmpty())
            if (tCampo* f = d->FindField(QStringLiteral("Imagen")); f && !f->IsNull()) bytes = f->Value().toByteArray().size();
        LblTamanoImgInfo->setText(bytes < 1 ? QString() : QString::asprintf("%.1f Kbytes", double(bytes) / 1024.0));
    } else if (activa == tsImagen && Imagen) {
        Mostrar_Imagen_Registro(d, Imagen, nullptr, false);
    }
}

void TFormModuloLista::Marcar_Paginas() {
    tDataset* d = Ds->DataSet();
    Hint_Documento_Rtf(mDocRtf, d);
    if (m_def.Pagina_Propia.isEmpty()) Marcar_Pestana_Datos(d, pcInfo, tsDescripcion, m_def.Campo_Descripcion);
    Marcar_Pestana_Datos(d, pcInfo, tsNotas, QStringLiteral("mNotas"));
    Marcar_Pestana_Datos(d, pcInfo, tsDocRtf, QStringLiteral("mDocRtf"));
    Marcar_Pestana_Datos(d, pcInfo, tsImagen, QStringLiteral("Imagen"));
    Marcar_Pestana_Datos(d, pcInfo, tsHojaCalc, QString());
    if (pcInfo->currentWidget() == tsHojaCalc && CargaHojaInfo) CargaHojaInfo->Registro_Cambiado();
    if (!m_plegado) {
        const int antes = pcInfo->currentIndex();
        Activar_Pestana_Con_Datos(d, pcInfo);
        if (pcInfo->currentIndex() != antes) pcInfoChange();
    }
}

void TFormModuloLista::Actualizar_Accion_Fichero() {
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active() || d->IsEmpty()) {
        AccAbrirDoc->setEnabled(false);
        return;
    }
    const tCampo* fichero = d->FindField(QStringLiteral("sFichero"));
    const tCampo* carpeta = d->FindField(QStringLiteral("sPath"));
    const QString nombre = fichero ? fichero->AsString() : QString();
    const QString ruta = Componer_Ruta(carpeta ? carpeta->AsString() : QString(), nombre);
    const bool existe = !nombre.isEmpty() && Existe_Fichero(ruta);
    AccAbrirDoc->setEnabled(existe);
    if (existe)
        AccAbrirDoc->setToolTip(QStringLiteral("Open this file: %1").arg(nombre));
    else if (!fichero || fichero->IsNull())
        AccAbrirDoc->setToolTip(QStringLiteral("Open the file with the associated program"));
    else
        AccAbrirDoc->setToolTip(QStringLiteral("This file does not exist: %1").arg(nombre));
    AccAbrirDoc->setStatusTip(AccAbrirDoc->toolTip());
}

void TFormModuloLista::Al_Desplazar_Registro() {
    tDataset* d = Ds->DataSet();
    if (!d || d->State() != dsBrowse) return;
    // A move with the list's controls off passes over rows that are not the user's record: the
    // grid reading the rows it shows moves the list over each of them and back again. Following
    // each would ask the database about every row read (its spreadsheet, its file); the pane,
    // the page marks and the commands follow once, when the events run again, the record the
    // move ended on.
    if (d->ControlsDisabled()) {
        if (!m_desplazado_pendiente) {
            m_desplazado_pendiente = true;
            QTimer::singleShot(0, this, [this] {
                if (!m_desplazado_pendiente) return;
                m_desplazado_pendiente = false;
                const tDataset* d = Ds->DataSet();
                if (d && d == m_info_dataset && d->Version() == m_info_version && d->RecNo() == m_info_registro) return;
                Ejecutar_Protegido([this] { Al_Desplazar_Registro(); });
            });
        }
        return;
    }
    m_desplazado_pendiente = false;
    // While an editor or another dialog works on the record the pane waits for it to finish,
    // and catches up once it closes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window()) {
        if (m_modal_info != modal) {
            if (m_modal_info) m_modal_info->removeEventFilter(this);
            m_modal_info = modal;
            modal->installEventFilter(this);
        }
        return;
    }
    if (m_modal_info) {
        m_modal_info->removeEventFilter(this);
        m_modal_info = nullptr;
    }
    m_info_dataset = d;
    m_info_version = d->Version();
    m_info_registro = d->RecNo();
    Mostrar_Imagen_Info();
    // The summary's edits follow the record themselves; the page around them is drawn again.
    if (pcInfo->currentWidget() == tsInfo) tsInfo->update();
    Marcar_Paginas();
    Actualizar_Accion_Fichero();
    Al_Desplazar_Propio();
    TimerAfterScroll->stop();
    if (pcInfo->currentWidget() == tsTodos) {
        Ocultar_Filas_Vacias(cxVerticalGrid);
        if (tFilaVerticalGrid* r = cxVerticalGrid->RowByFieldName(QStringLiteral("sFichero")); r && r->EditorCount() > 0) {
            tEditorVG& e = r->Editors(0);
            if (!e.Buttons.empty()) e.Buttons.front().Enabled = AccAbrirDoc->isEnabled();
        }
    }
}

void TFormModuloLista::resizeEvent(QResizeEvent* E) {
    tFormMdi::resizeEvent(E);
    if (!m_mostrada || m_plegado) return;
    // The grid keeps its minimum: the pane gives way.
    const int total = Splitter->height();
    if (total - Splitter->sizes().value(1) < Minimo_Lista() && total > Minimo_Lista() + 120) {
        m_altura = qMax(120, qMin(m_altura, total - Minimo_Lista()));
        Colocar_Panel_Info();
    }
}
