// The adding of music names to their reference tables.
#include "catalogues/music/NombresMusica.h"

#include "catalogues/common/AnadirNombres.h"

#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TextoEspanol.h"
#include "platform/db/TransaccionBd.h"
#include "base/Cursores.h"
#include "base/UtilTexto.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNombresMusica, "tevo.catalogues.music", QtWarningMsg)

namespace {
constexpr quint8 kEstilos = 45, kPaises = 26, kContactos = 46;

// The row of the table that holds the name, compared as the unique name indexes compare:
// without regard to case, Spanish accented capitals included. -1 when there is none.
struct tExistente {
    qint64 Id = -1;
    qint64 Actividad = 0;
};
tExistente Buscar(TFormModuloDatos& M, quint8 Funcion, const QString& Nombre) {
    tConexion& c = M.DbBds->Conexion();
    const std::vector<tFila> filas = c.Consultar(Sql_Buscar_Nombre_Musica(Funcion, c.Motor()), {Nombre});
    tExistente e;
    if (!filas.empty()) {
        e.Id = filas.front()[0].toLongLong();
        e.Actividad = filas.front()[1].toLongLong();
    }
    return e;
}

// The dataset names are written through: the twin of the contacts (the list sees the new row),
// the styles' view and the countries' table. Opened here when closed; Abierto says so.
tDataset* Dataset_Nombres(TFormModuloDatos& M, quint8 Funcion, bool& Abierto) {
    Abierto = false;
    tDataset* d = nullptr;
    if (Funcion == kContactos) {
        tQuery* vivo = M.QryAgendaMusicaVivo;
        if (!vivo->Active()) {
            M.Asignar_Sql_Vivo(kContactos, TFormModuloDatos::meBorrar, *vivo);
            vivo->SetFilter(QString());
            vivo->SetFiltered(false);
        }
        d = vivo;
    } else {
        d = M.Dataset_De_Funcion(Funcion);
    }
    if (d && !d->Active()) {
        d->Open();
        Abierto = true;
    }
    return d;
}

// Adds the bit to the contact's activities when it lacks it.
void Anadir_Actividad(TFormModuloDatos& M, tDataset& D, const tExistente& E, qint64 Bit) {
    if ((E.Actividad & Bit) != 0) return;
    if (!D.Locate(QStringLiteral("Id"), {E.Id})) {
        // Outside what the twin shows (another user added the contact after it was opened): the
        // row read alone and edited through the same rules, so that the text of the bits the
        // filters search and the audit fields follow, from the row as it is stored now.
        tQuery fila(*M.DbBds, QStringLiteral("QryContactoMusica"));
        fila.RequestLive = true;
        // The key comes from the database: no text of the user's reaches the statement.
        fila.SQL = QStringList{QStringLiteral("select * from BdAgendaMusica where Id = %1").arg(E.Id)};
        fila.BeforePost = [&M](tDataset& F) { M.QryAgendaBeforePost(F); };
        fila.Open();
        if (fila.IsEmpty()) return;
        tCampo& a = fila.FieldByName(QStringLiteral("Actividad"));
        if ((a.AsInteger() & Bit) != 0) return;
        fila.Edit();
        try {
            tCampo& b = fila.FieldByName(QStringLiteral("Actividad"));
            b.SetValue(b.AsInteger() | Bit);
            fila.Post();
        } catch (...) {
            fila.Cancel();
            throw;
        }
        return;
    }
    D.Edit();
    try {
        tCampo& a = D.FieldByName(QStringLiteral("Actividad"));
        a.SetValue(a.AsInteger() | Bit);
        if (!D.BeforePost) M.QryAgendaBeforePost(D);
        D.Post();
    } catch (...) {
        D.Cancel();
        throw;
    }
}

void Anadir_Nombre(TFormModuloDatos& M, tDataset& D, const QString& Nombre, quint8 Funcion, qint64 Bit) {
    tExistente e = Buscar(M, Funcion, Nombre);
    if (e.Id >= 0) {
        if (Funcion == kContactos) Anadir_Actividad(M, D, e, Bit);
        return;
    }
    try {
        // A savepoint when the caller holds a transaction: a refused row undoes itself only.
        tTransaccionBd t(*M.DbBds);
        D.Append();
        D.FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
        if (Funcion != kPaises) D.FieldByName(QStringLiteral("pFuncion")).SetValue(int(Funcion));
        if (Funcion == kContactos) {
            D.FieldByName(QStringLiteral("Actividad")).SetValue(Bit);
            if (!D.BeforePost) M.QryAgendaBeforePost(D);
        }
        D.Post();
        t.Commit();
        return;
    } catch (const std::exception& ex) {
        if (D.State() == dsInsert || D.State() == dsEdit) D.Cancel();
        // Another user may have added the same name since the look-up: then it is there now.
        e = Buscar(M, Funcion, Nombre);
        if (e.Id < 0) throw;
        qCDebug(lcNombresMusica) << "name added meanwhile by another session:" << Nombre << ex.what();
    }
    if (Funcion == kContactos) Anadir_Actividad(M, D, e, Bit);
}
}  // namespace

QString Sql_Buscar_Nombre_Musica(quint8 Funcion, tMotor Motor) {
    // upper(sNombre) = ? would read every row: no index holds upper(sNombre).
    const QString igual = Condicion_Nombre_Igual(Motor);
    switch (Funcion) {
        case kEstilos: return QStringLiteral("select Id, 0 from BdGrupos where pFuncion = 45 and %1").arg(igual);
        case kPaises: return QStringLiteral("select Id, 0 from BdPaises where %1").arg(igual);
        default: return QStringLiteral("select Id, Actividad from BdAgendaMusica where %1").arg(igual);
    }
}

QStringList Textos_Con_Nombres_Nuevos(TFormModuloDatos& Modulo, const QStringList& Textos, quint8 Funcion, int Actividad) {
    if (Funcion != kEstilos && Funcion != kContactos) return Textos;
    const qint64 bit = Funcion == kContactos ? (qint64(1) << qBound(0, Actividad, 31)) : 0;
    QStringList nombres;
    for (const QString& t : Textos) nombres += Nombres_Texto(t);
    // The names there, in capitals (the name indexes tell names apart only so), with their
    // activities.
    QHash<QString, qint64> hay;
    constexpr qsizetype kPorSentencia = 100;
    try {
        tConexion& c = Modulo.DbBds->Conexion();
        for (qsizetype i = 0; i < nombres.size(); i += kPorSentencia) {
            const QStringList trozo = nombres.mid(i, kPorSentencia);
            QStringList valores;
            for (qsizetype k = 0; k < trozo.size(); ++k) valores << QStringLiteral("SELECT CAST(? AS VARCHAR(100)) AS n");
            // Both sides in the name index's collation, as Condicion_Nombre_Igual compares.
            const QString sql =
                QStringLiteral("select sNombre, %1 from %2 where %3sNombre COLLATE TEVO_NOCASE in "
                               "(select n COLLATE TEVO_NOCASE from (%4) as p)")
                    .arg(Funcion == kContactos ? QStringLiteral("Actividad") : QStringLiteral("0"),
                         Funcion == kContactos ? QStringLiteral("BdAgendaMusica") : QStringLiteral("BdGrupos"),
                         Funcion == kContactos ? QString() : QStringLiteral("pFuncion = 45 and "),
                         valores.join(QStringLiteral(" union all ")));
            for (const tFila& f : c.Consultar(Dialecto::Traducir(sql, c.Motor()).Sql, QVariantList(trozo.begin(), trozo.end())))
                hay.insert(TextoEspanol::Mayusculas(f[0].toString()), f[1].toLongLong());
        }
    } catch (const std::exception& e) {
        qCDebug(lcNombresMusica) << "names looked up one by one:" << e.what();
        return Textos;
    }
    QStringList r;
    for (const QString& t : Textos)
        for (const QString& n : Nombres_Texto(t)) {
            const auto it = hay.constFind(TextoEspanol::Mayusculas(n));
            if (it == hay.constEnd() || (*it & bit) != bit) {
                r << t;
                break;
            }
        }
    return r;
}

QStringList Nombres_Texto(const QString& Texto) {
    QStringList r;
    for (const QString& trozo : Texto.split(QLatin1Char(','))) {
        QString n = trozo.trimmed();
        if (n.endsWith(QLatin1Char(')'))) {
            const int abre = n.lastIndexOf(QLatin1Char('('));
            if (abre >= 0) n = n.left(abre).trimmed();
        }
        if (!n.isEmpty()) r << n;
    }
    return r;
}

void Anadir_Nombres(TFormModuloDatos& Modulo, const QString& Texto, quint8 Funcion, int Actividad) {
    if (Funcion != kEstilos && Funcion != kPaises && Funcion != kContactos) return;
    const QStringList nombres = Nombres_Texto(Texto);
    if (nombres.isEmpty()) return;
    const qint64 bit = Funcion == kContactos ? (qint64(1) << qBound(0, Actividad, 31)) : 0;
    bool abierto = false;
    tDataset* d = nullptr;
    try {
        d = Dataset_Nombres(Modulo, Funcion, abierto);
    } catch (const std::exception& e) {
        qCWarning(lcNombresMusica) << "names not added, the table cannot be opened:" << e.what();
        return;
    }
    if (!d) return;
    for (const QString& n : nombres) {
        try {
            Anadir_Nombre(Modulo, *d, n, Funcion, bit);
        } catch (const std::exception& e) {
            qCWarning(lcNombresMusica) << "name not added:" << n << e.what();
        }
    }
    if (abierto) d->Close();
}

tAdicionNombresMusica::tAdicionNombresMusica(TFormModuloDatos& Modulo)
    : m_modulo(Modulo), m_cursor(std::make_unique<tCursorEspera>(Qt::BusyCursor)) {
    tQuery* vivo = Modulo.QryAgendaMusicaVivo;
    Modulo.Asignar_Sql_Vivo(kContactos, TFormModuloDatos::meBorrar, *vivo);
    vivo->SetFilter(QString());
    vivo->SetFiltered(false);
    vivo->Open();
}

tAdicionNombresMusica::~tAdicionNombresMusica() {
    try {
        m_modulo.QryAgendaMusicaVivo->Close();
    } catch (const std::exception& e) {
        qCWarning(lcNombresMusica) << "closing the contacts:" << e.what();
    }
}

void tAdicionNombresMusica::Anadir(const QString& Texto, quint8 Funcion, int Actividad) {
    Anadir_Nombres(m_modulo, Texto, Funcion, Actividad);
}
