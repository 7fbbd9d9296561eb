// The auxiliary data module.
#include "data/ModDatosAux.h"

#include "data/CopiarCampos.h"
#include "data/EtiquetasCampos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "base/TablaIdioma.h"

#include <QLoggingCategory>

// Builds the datasets over the two shared tables and answers questions about them by name or by
// pointer. The constructor makes the two templates first, then one view and one data source per
// row of a fixed list, then sets the display labels. The views stay unfiltered and without
// handlers until Completar_Vistas copies them from the templates, so a field meant for the views
// must be on its template before that call. Events of a dataset go through the module's methods to
// links that the owner may set at a later time.
Q_DECLARE_LOGGING_CATEGORY(lcModuloDatos)

TFormModDatosAux* FormModDatosAux = nullptr;

namespace {
// The post and new-record handlers find the field by this name, while the filter text in
// Completar_Vistas spells it out itself: a rename has to touch both.
const QString kPFuncion = QStringLiteral("pFuncion");

// The display labels of the address-book fields, as designed; the translation table turns them
// into English (rows of TFormModDatosAux, the field's name, "DisplayLabel").
const std::pair<const char*, const char*> kEtiquetasAgenda[] = {
    {"sNombre", "Nombre"},         {"sCodigoCliente", "Código"}, {"mDireccion", "Dirección"},
    {"sCodigo", "Cód. Postal"},    {"sPoblacion", "Población"},  {"sProvincia", "Provincia"},
    {"pPais", "País"},             {"sPais", "País"},            {"sTelefono", "Teléfono"},
    {"sMovil", "Móvil"},           {"sFax", "FAX"},              {"sEmail", "Email"},
    {"sWeb", "Web"},               {"sContacto", "Contacto"},    {"sId", "DNI/NIF"},
};

// The English label of a field when the translation table has one, else the design's text.
QString Etiqueta_Traducida(const std::vector<tFilaIdioma>& Filas, const QString& Campo, const QString& Diseno) {
    // The field name is matched without regard to case, the property name exactly. A row whose
    // translation is unset is passed over, so a later row for the same field can still supply the
    // label.
    for (const tFilaIdioma& f : Filas)
        if (f.sControl.compare(Campo, Qt::CaseInsensitive) == 0 && f.sCampo == QLatin1String("DisplayLabel") &&
            f.sTraduccion)
            return *f.sTraduccion;
    return Diseno;
}
}  // namespace

// The templates have to be made before the list of views, because that list copies their pointers
// and each view takes its table name from them.
TFormModDatosAux::TFormModDatosAux(tBaseDatos& Bd, QObject* Padre) : QObject(Padre) {
    setObjectName(QStringLiteral("FormModDatosAux"));
    FormModDatosAux = this;
    auto crear = [&](const char* Nombre, const QString& Tabla_Bd) {
        auto t = std::make_unique<tTabla>(Bd, QLatin1String(Nombre));
        t->TableName = Tabla_Bd;
        t->CopyOnAppend = false;
        // The plain pointer is taken before the move empties t. m_datasets owns the object;
        // m_lista keeps the same objects in creation order for the searches and the closing.
        tTabla* r = t.get();
        m_lista.push_back(r);
        m_datasets.push_back(std::move(t));
        return r;
    };
    TblGrupos = crear("TblGrupos", QStringLiteral("BdGrupos"));
    TblAgenda = crear("TblAgenda", QStringLiteral("BdAgenda"));
    // The handlers call the module's own methods and not the links, which are still unset here; a
    // link assigned after construction therefore takes effect without touching the datasets.
    for (tTabla* p : {TblGrupos, TblAgenda}) {
        p->BeforePost = [this](tDataset& D) { BeforePost_Comun(D); };
        p->OnEditError = [this](tDataset& D, const tExcepcionBd& E, tAccionError& A) { Rutina_EditError(D, E, A); };
        p->OnDeleteError = [this](tDataset& D, const tExcepcionBd& E, tAccionError& A) {
            Rutina_DeleteError(D, E, A);
        };
    }

    // Tabla is the address of the member pointer, so that the loop below can fill the member
    // itself.
    struct tDef {
        tTabla** Tabla;
        const char* Nombre;
        quint8 Funcion;
        tTabla* Plantilla;
    };
    // The number is what the stored rows carry in pFuncion: changing one here would hide the rows
    // already saved under the old number.
    const tDef defs[] = {
        {&TblGruposLibros, "TblGruposLibros", 19, TblGrupos},
        {&TblGruposRevistas, "TblGruposRevistas", 20, TblGrupos},
        {&TblGruposPeliculas, "TblGruposPeliculas", 21, TblGrupos},
        {&TblGruposMusica, "TblGruposMusica", 22, TblGrupos},
        {&TblGruposProgramas, "TblGruposProgramas", 23, TblGrupos},
        {&TblFormatosVideo, "TblFormatosVideo", 37, TblGrupos},
        {&TblFormatosAudio, "TblFormatosAudio", 38, TblGrupos},
        {&TblGenerosPeliculas, "TblGenerosPeliculas", 40, TblGrupos},
        {&TblTiposPeliculas, "TblTiposPeliculas", 41, TblGrupos},
        {&TblColorPeliculas, "TblColorPeliculas", 42, TblGrupos},
        {&TblClasificacionPeliculas, "TblClasificacionPeliculas", 43, TblGrupos},
        {&TblTiposMusica, "TblTiposMusica", 44, TblGrupos},
        {&TblEstilosMusica, "TblEstilosMusica", 45, TblGrupos},
        {&TblEditoriales, "TblEditoriales", 6, TblAgenda},
        {&TblAutores, "TblAutores", 9, TblAgenda},
        {&TblContactos, "TblContactos", 25, TblAgenda},
        {&TblCentrosCompra, "TblCentrosCompra", 27, TblAgenda},
        {&TblFabricantes, "TblFabricantes", 35, TblAgenda},
    };
    for (const tDef& d : defs) {
        // The view opens its template's table: TblAutores is a dataset on BdAgenda, told apart by
        // the number 9.
        tTabla* v = crear(d.Nombre, d.Plantilla->TableName);
        *d.Tabla = v;
        m_vistas.push_back({v, d.Funcion, d.Plantilla});
        auto* f = new tFuenteDatos(this);
        // The first three letters of the name give way to Ds, so TblAutores gets the source
        // DsAutores. A view added to the list needs a prefix of that length.
        f->setObjectName(QStringLiteral("Ds") + QLatin1String(d.Nombre).mid(3));
        f->AutoEdit = false;
        f->SetDataSet(v);
        m_fuentes.push_back(f);
    }

    // The module's texts: the labels of the address-book fields. Without the translation table
    // (tests, or a start-up that already warned about it) the design's texts stay.
    std::vector<tFilaIdioma> filas;
    if (Tabla_Idioma_Abierta()) {
        try {
            // When reading fails, filas stays empty and each label below falls back to the
            // design's text.
            filas = Filas_Idioma(QStringLiteral("TFormModDatosAux"));
        } catch (const tErrorIdioma& e) {
            qCWarning(lcModuloDatos) << e.what();
        }
    }
    // The design's texts hold accented letters and are read as UTF-8; the field names are plain
    // ASCII. The views get their labels here as well as the template.
    for (const auto& e : kEtiquetasAgenda) {
        const QString etiqueta = Etiqueta_Traducida(filas, QLatin1String(e.first), QString::fromUtf8(e.second));
        TblAgenda->Etiqueta_Campo(QLatin1String(e.first), etiqueta);
        for (const tVista& v : m_vistas)
            if (v.Plantilla == TblAgenda) v.Tabla->Etiqueta_Campo(QLatin1String(e.first), etiqueta);
    }
    // The views on BdGrupos need a label of their own for the name field alone.
    for (const tVista& v : m_vistas)
        if (v.Plantilla == TblGrupos)
            v.Tabla->Etiqueta_Campo(QStringLiteral("sNombre"),
                                    Etiqueta_Traducida(filas, QStringLiteral("sNombre"), QStringLiteral("Nombre")));
    // The notes and audit fields read as in the main module's lists.
    for (tDataset* d : m_lista) Aplicar_Etiquetas_Fijas(*d);
}

TFormModDatosAux::~TFormModDatosAux() {
    // Everything is closed while all the datasets still exist. An exception leaving a destructor
    // would end the program, hence the empty catch around each one.
    for (tDataset* d : m_lista) {
        try {
            d->Close();
        } catch (...) {
        }
    }
    // The global is cleared only when it still points here, so that the end of one instance does
    // not wipe the pointer of another.
    if (FormModDatosAux == this) FormModDatosAux = nullptr;
}

void TFormModDatosAux::Completar_Vistas() {
    for (const tVista& v : m_vistas) {
        // The copy comes first because it also brings the template's BeforePost, which is wrapped
        // further down; copied afterwards, it would replace the wrapper.
        Copiar_Campos_Tabla(*v.Plantilla, *v.Tabla);
        const quint8 funcion = v.Funcion;
        // For TblAutores the filter reads "pFuncion = 9".
        v.Tabla->SetFilter(QStringLiteral("pFuncion = %1").arg(funcion));
        v.Tabla->SetFiltered(true);
        // A row of another kind posted through this view would vanish from it and appear in
        // the other kind's list: the view's number is written on every post.
        v.Tabla->OnNewRecord = [funcion](tDataset& D) { D.FieldByName(kPFuncion).SetValue(int(funcion)); };
        // Kept by value, since the next statement replaces the handler it was read from.
        const tDataset::tEvento plantilla = v.Tabla->BeforePost;
        // The number is put right before the template's handler runs, so that handler sees the row
        // as it will be stored. A row posted through TblAutores with 25 in the field leaves with
        // 9; one that already has 9 is not written again.
        v.Tabla->BeforePost = [funcion, plantilla](tDataset& D) {
            tCampo& f = D.FieldByName(kPFuncion);
            if (f.IsNull() || f.AsInteger() != funcion) f.SetValue(int(funcion));
            if (plantilla) plantilla(D);
        };
    }
}

// Compares pointers, so a null or foreign dataset simply gives 0.
quint8 TFormModDatosAux::Funcion_De_Vista(const tDataset* D) const {
    for (const tVista& v : m_vistas)
        if (v.Tabla == D) return v.Funcion;
    return 0;
}

tDataset* TFormModDatosAux::Dataset(const QString& Nombre) const {
    for (tDataset* d : m_lista)
        if (d->Name() == Nombre) return d;
    return nullptr;
}

tFuenteDatos* TFormModDatosAux::Fuente_Datos(const QString& Nombre) const {
    for (tFuenteDatos* f : m_fuentes)
        if (f->objectName() == Nombre) return f;
    return nullptr;
}

void TFormModDatosAux::BeforePost_Comun(tDataset& D) {
    if (Enlace_BeforePost_Comun) Enlace_BeforePost_Comun(D);
}

// With the link unset, Accion goes back as the caller passed it.
void TFormModDatosAux::Rutina_EditError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion) {
    if (Enlace_Rutina_EditError) Enlace_Rutina_EditError(D, E, Accion);
}

void TFormModDatosAux::Rutina_DeleteError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion) {
    if (Enlace_Rutina_DeleteError) Enlace_Rutina_DeleteError(D, E, Accion);
}
