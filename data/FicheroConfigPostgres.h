// The address and port a local PostgreSQL cluster listens on, as its configuration files hold
// them: postgresql.conf (with what it includes) and, over it, postgresql.auto.conf, where
// ALTER SYSTEM writes. Read as the server reads them (the last line of a setting wins); written
// only where the value in force lives, by changing that one line and keeping every other byte.
#pragma once

#include <QString>

struct tValorConfigPostgres {
    QString Valor;    // as the server takes it (quotes removed)
    QString Fichero;  // where the value in force comes from; empty: the server's default
    int Linea = -1;   // 0-based line in Fichero
    bool Incluido = false;  // from an included file: shown, not edited
};

struct tConfigCluster {
    QString Fichero_Conf, Fichero_Auto;
    tValorConfigPostgres Direcciones;  // listen_addresses (default "localhost")
    tValorConfigPostgres Puerto;       // port (default 5432)
};

// One line of postgresql-common's pg_lsclusters.
struct tClusterLocal {
    QString Version, Nombre, Estado, Datos;
    int Puerto = 0;
};

// Of pg_lsclusters' lines (without header), the PostgreSQL 15 cluster that listens on Puerto;
// when none does (or Puerto is 0), the first one of version 15. False when there is none.
// A computer may keep several clusters: the one the program connects to is the one meant.
bool Elegir_Cluster_Local(const QString& Lista, int Puerto, tClusterLocal& Cluster);

// The configuration files of this computer's PostgreSQL 15 cluster chosen as Elegir_Cluster_Local
// does. False and Error when there is none.
bool Localizar_Cluster_Local(QString& Conf, QString& Auto, QString* Error = nullptr, int Puerto = 0);

// Reads both files (a missing file counts as empty). Throws tExcepcion when one cannot be read.
tConfigCluster Leer_Config_Cluster(const QString& Conf, const QString& Auto);

// Writes listen_addresses and port where each is in force (a setting in neither file is added to
// postgresql.conf), changing only those lines. Each file changed is written beside itself under
// a temporary name with the old one's owner and mode, the old bytes kept as ".bak", then renamed
// over it. Refused with an exception, nothing written, when a value comes from an included file
// and would change, or when a file cannot be written ("The server configuration could not be
// written"). Direcciones: one IPv4 address, "*", or the value in force unchanged; Puerto 1 to
// 65535 (checked here too).
void Escribir_Config_Cluster(const tConfigCluster& Actual, const QString& Direcciones, int Puerto);
