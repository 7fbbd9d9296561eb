/*
** The raw pages of a database file as a read-only table, "sqlite_dbpage(schema)" with the
** columns pgno and data, for SQLite's own recovery (the ".recover" command of the sqlite3
** program) where the library was built without its own page table. Loaded into that program
** only, to read a copy of a damaged file: pages are read straight from the file, so a file the
** engine refuses to open is still read page by page. Nothing is ever written.
*/
#include <sqlite3ext.h>
/* Serves a database file as an eponymous virtual table, one row per page, numbered from 1.
   Mejor_Indice tells Filtrar through idxNum which values it will receive; Filtrar finds the
   schema's file, opens it with stdio and sets the cursor's first and last page, and SQLite then
   steps with Siguiente until Fin. The bytes of a page are read only when Columna is asked for the
   data, into one buffer that the cursor owns. A file that cannot be found, opened or measured
   gives an empty result rather than an error. */
SQLITE_EXTENSION_INIT1

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    /* Has to stay the first member: SQLite hands back a pointer to this base and Filtrar casts it
       to the whole struct. */
    sqlite3_vtab base;
    sqlite3* db;
} tTablaPaginas;

/* One scan, from pagina up to and including ultima; pagina above ultima is its end, so 1 and 0
   make an empty one. f and datos belong to the cursor and are released by Soltar. */
typedef struct {
    sqlite3_vtab_cursor base;
    FILE* f;
    sqlite3_int64 pagina, ultima, tamano_pagina;
    unsigned char* datos;
} tCursorPaginas;

enum { COL_PGNO = 0, COL_DATA = 1, COL_SCHEMA = 2 };

static int Conectar(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** tabla, char** error) {
    (void)aux;
    (void)argc;
    (void)argv;
    (void)error;
    int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(pgno INTEGER PRIMARY KEY, data BLOB, schema HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    tTablaPaginas* t = sqlite3_malloc(sizeof(*t));
    if (!t) return SQLITE_NOMEM;
    memset(t, 0, sizeof(*t));
    t->db = db;
    *tabla = &t->base;
    return SQLITE_OK;
}

static int Desconectar(sqlite3_vtab* tabla) {
    sqlite3_free(tabla);
    return SQLITE_OK;
}

/* idxNum: bit 1 the schema is given, bit 2 one page is asked for. */
static int Mejor_Indice(sqlite3_vtab* tabla, sqlite3_index_info* info) {
    (void)tabla;
    int esquema = -1, pagina = -1;
    for (int i = 0; i < info->nConstraint; i++) {
        const struct sqlite3_index_constraint* c = &info->aConstraint[i];
        if (c->op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (c->iColumn == COL_SCHEMA) {
            /* Without the schema's value the scan would fall back to "main", so this plan is
               refused and the planner has to find one where the value is known. */
            if (!c->usable) return SQLITE_CONSTRAINT;
            esquema = i;
        } else if (c->iColumn == COL_PGNO && c->usable) {
            pagina = i;
        }
    }
    int n = 0;
    info->idxNum = 0;
    if (esquema >= 0) {
        /* The schema is numbered before the page, the order in which Filtrar takes them from argv.
           omit stops SQLite from testing the schema again: Columna answers "main" whatever was
           asked, so a second test would drop the rows of another schema. */
        info->aConstraintUsage[esquema].argvIndex = ++n;
        info->aConstraintUsage[esquema].omit = 1;
        info->idxNum |= 1;
    }
    if (pagina >= 0) {
        info->aConstraintUsage[pagina].argvIndex = ++n;
        info->aConstraintUsage[pagina].omit = 1;
        info->idxNum |= 2;
        info->estimatedCost = 1.0;
        info->estimatedRows = 1;
        info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
    } else {
        info->estimatedCost = 1000000.0;
    }
    /* Siguiente only counts upwards, so ascending page order needs no sort; a descending one is
       left to SQLite. */
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == COL_PGNO && !info->aOrderBy[0].desc)
        info->orderByConsumed = 1;
    return SQLITE_OK;
}

static int Abrir(sqlite3_vtab* tabla, sqlite3_vtab_cursor** cursor) {
    (void)tabla;
    tCursorPaginas* c = sqlite3_malloc(sizeof(*c));
    if (!c) return SQLITE_NOMEM;
    memset(c, 0, sizeof(*c));
    *cursor = &c->base;
    return SQLITE_OK;
}

static void Soltar(tCursorPaginas* c) {
    if (c->f) fclose(c->f);
    /* Cleared because Soltar runs again on the same cursor, at the next Filtrar or in Cerrar. */
    c->f = NULL;
    sqlite3_free(c->datos);
    c->datos = NULL;
}

static int Cerrar(sqlite3_vtab_cursor* cursor) {
    Soltar((tCursorPaginas*)cursor);
    sqlite3_free(cursor);
    return SQLITE_OK;
}

/* The page size the header states; a damaged one is taken as the engine's default. */
static sqlite3_int64 Tamano_Pagina(FILE* f) {
    unsigned char cabecera[18];
    if (fseek(f, 0, SEEK_SET) != 0 || fread(cabecera, 1, sizeof(cabecera), f) != sizeof(cabecera)) return 4096;
    /* Big-endian: bytes 0x10 0x00 give 4096. 65536 does not fit in two bytes and is stored as 1. t
       & (t - 1) is 0 only for a power of two, so 5000 is refused and becomes 4096. */
    sqlite3_int64 t = (cabecera[16] << 8) | cabecera[17];
    if (t == 1) t = 65536;
    if (t < 512 || t > 65536 || (t & (t - 1)) != 0) t = 4096;
    return t;
}

static int Leer(tCursorPaginas* c) {
    /* Zeroed first, so a page cut short by the end of the file is padded with zeros and does not
       keep bytes of the page read before it. */
    memset(c->datos, 0, (size_t)c->tamano_pagina);
    if (fseek(c->f, (long)((c->pagina - 1) * c->tamano_pagina), SEEK_SET) == 0)
        (void)fread(c->datos, 1, (size_t)c->tamano_pagina, c->f);
    return SQLITE_OK;
}

static int Filtrar(sqlite3_vtab_cursor* cursor, int idxNum, const char* idxStr, int argc, sqlite3_value** argv) {
    (void)idxStr;
    (void)argc;
    tCursorPaginas* c = (tCursorPaginas*)cursor;
    tTablaPaginas* t = (tTablaPaginas*)cursor->pVtab;
    /* SQLite may filter one cursor many times, as in the inner loop of a join, so the file and
       buffer of the last scan go first. */
    Soltar(c);
    int a = 0;
    const char* esquema = "main";
    if (idxNum & 1) {
        const char* e = (const char*)sqlite3_value_text(argv[a++]);
        if (e) esquema = e;
    }
    const char* fichero = sqlite3_db_filename(t->db, esquema);
    c->pagina = 1;
    c->ultima = 0;
    if (!fichero || !fichero[0]) return SQLITE_OK;
    c->f = fopen(fichero, "rb");
    if (!c->f) return SQLITE_OK;
    c->tamano_pagina = Tamano_Pagina(c->f);
    if (fseek(c->f, 0, SEEK_END) != 0) return SQLITE_OK;
    const long bytes = ftell(c->f);
    if (bytes <= 0) return SQLITE_OK;
    /* Rounded up so that a cut last page still counts: 10000 bytes in pages of 4096 make 3 pages,
       the last with 1808 bytes of its own. */
    c->ultima = ((sqlite3_int64)bytes + c->tamano_pagina - 1) / c->tamano_pagina;
    c->datos = sqlite3_malloc64((sqlite3_uint64)c->tamano_pagina);
    if (!c->datos) return SQLITE_NOMEM;
    if (idxNum & 2) {
        const sqlite3_int64 p = sqlite3_value_int64(argv[a]);
        /* A page number outside the file gives no row, not an error. */
        if (p < 1 || p > c->ultima) {
            c->ultima = 0;
            return SQLITE_OK;
        }
        c->pagina = c->ultima = p;
    }
    return SQLITE_OK;
}

static int Siguiente(sqlite3_vtab_cursor* cursor) {
    ((tCursorPaginas*)cursor)->pagina++;
    return SQLITE_OK;
}

static int Fin(sqlite3_vtab_cursor* cursor) {
    const tCursorPaginas* c = (const tCursorPaginas*)cursor;
    return c->pagina > c->ultima;
}

static int Columna(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i) {
    tCursorPaginas* c = (tCursorPaginas*)cursor;
    switch (i) {
        case COL_PGNO: sqlite3_result_int64(ctx, c->pagina); break;
        case COL_DATA:
            Leer(c);
            /* SQLITE_TRANSIENT makes SQLite take its own copy, since the next Leer overwrites the
               buffer. */
            sqlite3_result_blob(ctx, c->datos, (int)c->tamano_pagina, SQLITE_TRANSIENT);
            break;
        default: sqlite3_result_text(ctx, "main", -1, SQLITE_STATIC); break;
    }
    return SQLITE_OK;
}

static int Fila(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
    *rowid = ((tCursorPaginas*)cursor)->pagina;
    return SQLITE_OK;
}

static sqlite3_module Modulo = {
    0,            /* iVersion */
    0,            /* xCreate: eponymous only */
    Conectar,     /* xConnect */
    Mejor_Indice, /* xBestIndex */
    Desconectar,  /* xDisconnect */
    0,            /* xDestroy */
    Abrir,        /* xOpen */
    Cerrar,       /* xClose */
    Filtrar,      /* xFilter */
    Siguiente,    /* xNext */
    Fin,          /* xEof */
    Columna,      /* xColumn */
    Fila,         /* xRowid */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_paginassqlite_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    (void)error;
    /* Stores the table of API pointers that the sqlite3_ calls of a loadable extension go through,
       so it must come before the first of them. */
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_module(db, "sqlite_dbpage", &Modulo, 0);
}
