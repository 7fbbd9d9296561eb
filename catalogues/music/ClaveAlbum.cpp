// The provisional key of a new album's songs.
#include "catalogues/music/ClaveAlbum.h"

#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/Fila.h"
#include "platform/db/TransaccionBd.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

namespace {
// A NULL as a bound value: the SQL dialect reads "x = NULL" as a test, even after SET.
const QVariant kNulo = QVariant(QMetaType(QMetaType::LongLong));
}  // namespace

// Draws from -1 down to -2147483646 (the upper bound is exclusive) and draws again while songs
// already sit under the key. Zero cannot come out, which matters because Soltar_Canciones takes it
// as no album.
qint64 Nueva_Clave_Provisional(TFormModuloDatos& M) {
    for (;;) {
        const qint64 k = -qint64(QRandomGenerator::system()->bounded(1, 0x7FFFFFFF));
        if (Contar_Canciones(M, k) == 0) return k;
    }
}

int Contar_Canciones(TFormModuloDatos& M, qint64 Album) {
    return M.DbBds->Conexion()
        .Valor(QStringLiteral("select count(*) from BdMusicaCanciones where pAlbum = ?"), {Album})
        .toInt();
}

void Trasladar_Canciones(TFormModuloDatos& M, qint64 Provisional, qint64 Album) {
    // Only a move from a negative key to a positive one passes: -57 to 812 moves the songs, while
    // 812 to 900 does nothing, so an existing album cannot lose its songs here.
    if (Provisional >= 0 || Album <= 0) return;
    M.DbBds->Ejecutar_Sql(QStringLiteral("update BdMusicaCanciones set pAlbum = ? where pAlbum = ?"),
                          {Album, Provisional});
}

void Soltar_Canciones(TFormModuloDatos& M, qint64 Album, bool Borrar) {
    if (Album == 0) return;
    if (Album > 0) {
        // The data module's own routines for an album that exists.
        Borrar ? M.Borrar_Canciones_Album(Album) : M.Desvincular_Canciones_Album(Album);
        return;
    }
    // Only negative keys get this far.
    tTransaccionBd t(*M.DbBds);
    if (Borrar)
        M.DbBds->Ejecutar_Sql(QStringLiteral("delete from BdMusicaCanciones where pAlbum = ?"), {Album});
    else
        M.DbBds->Ejecutar_Sql(QStringLiteral("update BdMusicaCanciones set pAlbum = ? where pAlbum = ?"), {kNulo, Album});
    t.Commit();
}

int Desvincular_Canciones_Huerfanas(TFormModuloDatos& M) {
    // Another user's negative keys may belong to an album still being added, hence the pUsuario
    // filter. The current user's own pending songs match too, so this must not run while that user
    // is adding an album.
    if (Es_Multiusuario())
        return int(M.DbBds->Ejecutar_Sql(
            QStringLiteral("update BdMusicaCanciones set pAlbum = ? where pAlbum < 0 and pUsuario = ?"),
            {kNulo, Id_Usuario_Actual}));
    return int(M.DbBds->Ejecutar_Sql(QStringLiteral("update BdMusicaCanciones set pAlbum = ? where pAlbum < 0"), {kNulo}));
}

namespace {
// The keys as a list of numbers for an IN clause: only numbers reach the text.
QString Lista_Claves(const QVector<qint64>& Claves, int Desde, int Hasta) {
    // Takes Desde up to but not including Hasta: keys 4, 9, 15 with 0 and 2 give "4,9".
    QStringList r;
    for (int i = Desde; i < Hasta; ++i) r << QString::number(Claves.at(i));
    return r.join(QLatin1Char(','));
}
// Caps the keys in one IN clause: 1200 keys take three statements, of 500, 500 and 200.
constexpr int kTrozo = 500;
}  // namespace

QVector<qint64> Albumes_Borrados(TFormModuloDatos& M, const QVector<qint64>& Listados) {
    QSet<qint64> quedan;
    for (int i = 0; i < Listados.size(); i += kTrozo) {
        const int fin = qMin<int>(Listados.size(), i + kTrozo);
        for (const tFila& f : M.DbBds->Conexion().Consultar(
                 QStringLiteral("select Id from BdMusica where Id in (%1)").arg(Lista_Claves(Listados, i, fin))))
            quedan.insert(f[0].toLongLong());
    }
    QVector<qint64> r;
    // Zero and negative keys are left out: absent from BdMusica, they would pass for deleted
    // albums and their waiting songs would be released.
    for (qint64 k : Listados)
        if (k > 0 && !quedan.contains(k)) r << k;
    return r;
}

void Soltar_Canciones_Albumes(TFormModuloDatos& M, const QVector<qint64>& Albumes, bool Borrar) {
    if (Albumes.isEmpty()) return;
    // Opened outside the loop so that all the blocks are committed together.
    tTransaccionBd t(*M.DbBds);
    for (int i = 0; i < Albumes.size(); i += kTrozo) {
        const QString lista = Lista_Claves(Albumes, i, qMin<int>(Albumes.size(), i + kTrozo));
        // The delete has no placeholder and so binds nothing; the update binds the null for
        // pAlbum.
        M.DbBds->Ejecutar_Sql(Borrar ? QStringLiteral("delete from BdMusicaCanciones where pAlbum in (%1)").arg(lista)
                                     : QStringLiteral("update BdMusicaCanciones set pAlbum = ? where pAlbum in (%1)")
                                           .arg(lista),
                              Borrar ? QVariantList{} : QVariantList{kNulo});
    }
    t.Commit();
}
