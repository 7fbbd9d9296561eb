// Fuzz harness of the raw-page table the repair loads into the sqlite3 program
// (platform/db/paginas/PaginasSqlite.c): the input is a damaged database file. The table gives
// exactly the file's pages at the size its header states (4096 when that is unusable), each
// page its own bytes padded with zeros, whether it is walked whole or asked for by number, and
// nothing for a page outside the file or a schema that is not there.
//
// The connection's own database lives in memory (the memdb VFS) under the input file's name,
// so SQLite itself never reads the damaged file and the table's reader, which opens the file by
// that name, is the only code that sees its bytes.
#include "fuzz/Fuzz.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int sqlite3_paginassqlite_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

namespace {
std::string g_fichero;
sqlite3* g_db = nullptr;

void Escribir(const uint8_t* Datos, size_t Tamano) {
    FILE* f = std::fopen(g_fichero.c_str(), "wb");
    if (!f) Fallo_Fuzz("cannot write the input file");
    if (Tamano && std::fwrite(Datos, 1, Tamano, f) != Tamano) Fallo_Fuzz("cannot write the input file");
    std::fclose(f);
}

// What the header says, the way the engine reads it.
long Tamano_Pagina(const uint8_t* Datos, size_t Tamano) {
    if (Tamano < 18) return 4096;
    long t = (long(Datos[16]) << 8) | Datos[17];
    if (t == 1) t = 65536;
    if (t < 512 || t > 65536 || (t & (t - 1)) != 0) t = 4096;
    return t;
}

sqlite3_stmt* Preparar(const char* Sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(g_db, Sql, -1, &s, nullptr) != SQLITE_OK) Fallo_Fuzz(sqlite3_errmsg(g_db));
    return s;
}

// The page as it must come: its bytes in the file, then zeros up to the page size.
bool Pagina_Correcta(const uint8_t* Datos, size_t Tamano, long Pagina, long Bytes, sqlite3_stmt* S, int Columna) {
    if (sqlite3_column_bytes(S, Columna) != Bytes) return false;
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(S, Columna));
    const size_t desde = size_t(Pagina - 1) * size_t(Bytes);
    const size_t hay = desde < Tamano ? std::min(Tamano - desde, size_t(Bytes)) : 0;
    if (hay && std::memcmp(p, Datos + desde, hay) != 0) return false;
    for (size_t i = hay; i < size_t(Bytes); ++i)
        if (p[i] != 0) return false;
    return true;
}

// One page asked for by number: the page when it is in the file, otherwise no row.
void Una_Pagina(const uint8_t* Datos, size_t Tamano, long Bytes, long Ultima, sqlite3_int64 Pagina) {
    sqlite3_stmt* s = Preparar("SELECT data FROM sqlite_dbpage WHERE pgno = ?");
    sqlite3_bind_int64(s, 1, Pagina);
    const int rc = sqlite3_step(s);
    const bool dentro = Pagina >= 1 && Pagina <= Ultima;
    if (dentro) {
        if (rc != SQLITE_ROW) Fallo_Fuzz("a page in the file was not given");
        if (!Pagina_Correcta(Datos, Tamano, long(Pagina), Bytes, s, 0)) Fallo_Fuzz("a page asked by number differs");
        if (sqlite3_step(s) != SQLITE_DONE) Fallo_Fuzz("one page asked, more given");
    } else if (rc != SQLITE_DONE) {
        Fallo_Fuzz("a page outside the file was given");
    }
    sqlite3_finalize(s);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    char plantilla[] = "/tmp/fuzz_paginas_XXXXXX";
    const int f = mkstemp(plantilla);
    if (f < 0) Fallo_Fuzz("cannot make the input file");
    ::close(f);
    g_fichero = plantilla;
    std::atexit([] { std::remove(g_fichero.c_str()); });
    const std::string uri = "file:" + g_fichero + "?vfs=memdb";
    if (sqlite3_open_v2(uri.c_str(), &g_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        Fallo_Fuzz("cannot open the in-memory database");
    if (sqlite3_paginassqlite_init(g_db, nullptr, nullptr) != SQLITE_OK) Fallo_Fuzz("the page table did not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    Escribir(Datos, Tamano);
    const long bytes = Tamano_Pagina(Datos, Tamano);
    const long ultima = long((Tamano + size_t(bytes) - 1) / size_t(bytes));

    // The whole file, in order, once with the schema named and once without.
    for (const char* sql : {"SELECT pgno, data FROM sqlite_dbpage ORDER BY pgno",
                            "SELECT pgno, data FROM sqlite_dbpage('main') ORDER BY pgno"}) {
        sqlite3_stmt* s = Preparar(sql);
        long n = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++n;
            if (sqlite3_column_int64(s, 0) != n) Fallo_Fuzz("the pages are not numbered in order");
            if (!Pagina_Correcta(Datos, Tamano, n, bytes, s, 1)) Fallo_Fuzz("a page differs from the file");
            if (n > ultima) break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fallo_Fuzz(sqlite3_errmsg(g_db));
        if (n != ultima) Fallo_Fuzz("not as many pages as the file holds");
        sqlite3_finalize(s);
    }

    for (const sqlite3_int64 p : {sqlite3_int64(1), sqlite3_int64(ultima), sqlite3_int64(ultima) + 1, sqlite3_int64(0),
                                  sqlite3_int64(-1), (sqlite3_int64(1) << 40)})
        Una_Pagina(Datos, Tamano, bytes, ultima, p);

    // A schema that is not there gives nothing.
    sqlite3_stmt* s = Preparar("SELECT count(*) FROM sqlite_dbpage('nada')");
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int64(s, 0) != 0) Fallo_Fuzz("pages of a missing schema");
    sqlite3_finalize(s);
    return 0;
}

namespace {
// A sound file written by SQLite: small pages, a table with an index and some long rows that
// spill onto overflow pages.
std::string Base_Sana(int Pagina) {
    char plantilla[] = "/tmp/fuzz_paginas_semilla_XXXXXX";
    const int f = mkstemp(plantilla);
    if (f < 0) Fallo_Fuzz("cannot make a seed file");
    ::close(f);
    std::remove(plantilla);
    sqlite3* db = nullptr;
    if (sqlite3_open(plantilla, &db) != SQLITE_OK) Fallo_Fuzz("cannot write a seed");
    const std::string sql = "PRAGMA page_size=" + std::to_string(Pagina) +
                            ";CREATE TABLE BdLibros(Id INTEGER PRIMARY KEY, sTitulo TEXT, mNotas TEXT);"
                            "CREATE INDEX iTitulo ON BdLibros(sTitulo);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                            "INSERT INTO BdLibros SELECT i, 'Title ' || i, "
                            "CASE WHEN i % 10 = 0 THEN printf('%.900c', 'x') END FROM n;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fallo_Fuzz(sqlite3_errmsg(db));
    sqlite3_close(db);
    std::string r;
    FILE* e = std::fopen(plantilla, "rb");
    if (!e) Fallo_Fuzz("cannot read a seed");
    char b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, e)) > 0;) r.append(b, n);
    std::fclose(e);
    std::remove(plantilla);
    return r;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    const std::string sana = Base_Sana(512);
    r.emplace_back("sound.db", sana);
    r.emplace_back("cut-half.db", sana.substr(0, sana.size() / 2));
    r.emplace_back("cut-tenth.db", sana.substr(0, sana.size() / 10));
    r.emplace_back("cut-mid-page.db", sana.substr(0, 512 * 3 + 100));
    std::string ceros = sana;
    std::fill(ceros.begin() + 512 * 4, ceros.begin() + 512 * 5, '\0');
    r.emplace_back("page-of-zeros.db", ceros);
    std::string cabecera = sana;
    std::fill(cabecera.begin(), cabecera.begin() + 100, '\xA5');
    r.emplace_back("header-damaged.db", cabecera);
    std::string impar = sana;
    impar[16] = 0x03;  // a page size that is not a power of two
    r.emplace_back("odd-page-size.db", impar);
    std::string grande = Base_Sana(1024).substr(0, 3000);
    grande[16] = 0;
    grande[17] = 1;  // 65536
    r.emplace_back("largest-page-size.db", grande);
    r.emplace_back("empty.db", std::string());
    return r;
}
