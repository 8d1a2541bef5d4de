/*
 * Runs the report generator as a batch over several installations, several entities, or both, and
 * summarizes the results. It first checks the reference (00 to 08), the entity list and the output
 * folder, and reads the installations file when one is given. For each installation and entity it
 * launches this same executable as a child process with --json, capturing the exit code and the
 * JSON it prints. When the request is "todas" or reference 08, a preliminary child lists the
 * installation's entities. The Ctrl+C flag is checked before each installation and each run; a run
 * already under way is not interrupted here. The batch returns the highest exit code among its
 * runs.
 */
#include "lote.h"

#include "terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace duduv::cli {
namespace {

struct Instalacao {
    QString nome;     // the folder of its runs under the output folder; empty for the one installation
    QString programa; // its program folder; empty for the command's default
};

// One run of the batch as the summary shows it.
struct Execucao {
    // One entry is recorded for every run, including those that never started, so the summary
    // accounts for each one.
    QString instalacao;
    QString programa;
    std::optional<qint64> entidade;
    QString saida; // the run's own folder under the output folder
    // Stays Falha unless a child process reports its own exit code.
    int codigo = Falha;
    QString desfecho;
    QString motivo;
    double segundos = 0;
    QJsonObject resultado; // the run's own JSON
};

// What a child duduv-gerar said: its exit code and its JSON, or why it gave none.
struct Filho {
    int codigo = Falha;
    QJsonObject json;
    QString falha;
};

// Starts the running executable again with the given arguments and waits for it with no timeout.
// Its standard output is read only after it ends, so the child's entire JSON is collected at once.
Filho rodar(const QStringList& argumentos) {
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(argumentos);
    // Its messages reach the person as they come; its standard output is its JSON.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForStarted(-1))
        return {Falha, {}, u"o programa não pôde ser iniciado ("_s + p.errorString() + u")"_s};
    p.waitForFinished(-1);
    Filho f;
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(p.readAllStandardOutput(), &erro);
    // Output that cannot be parsed, or that is not a JSON object, leaves `json` empty.
    if (documento.isObject())
        f.json = documento.object();
    // On a crash `codigo` keeps Falha and `falha` gives the reason. Any JSON already parsed is
    // still kept.
    if (p.exitStatus() == QProcess::CrashExit) {
        f.falha = u"a geração terminou de forma anormal"_s;
        return f;
    }
    f.codigo = p.exitCode();
    return f;
}

// The first message a failed run gave, or its error.
QString motivoDe(const Filho& f) {
    // The reason is chosen in this order: the process failure, then the first non-empty "texto" in
    // "mensagens", then the "erro" field.
    if (!f.falha.isEmpty())
        return f.falha;
    for (const QJsonValue& m : f.json.value(u"mensagens"_s).toArray()) {
        const QString texto = semRetornos(m.toObject().value(u"texto"_s).toString());
        if (!texto.isEmpty())
            return texto;
    }
    return semRetornos(f.json.value(u"erro"_s).toString());
}

// A folder name from a person's text: what a file system of any kind takes.
QString nomeDePasta(QString nome) {
    // Every character other than a letter, a digit, a space, ".", "_" or "-" becomes "_". Example:
    // "Sede: Norte" becomes "Sede_ Norte". Leading dots are stripped so the name cannot make a
    // hidden folder, "." or "..", and a name left empty becomes "instalacao".
    static const QRegularExpression proibidos(u"[^\\p{L}\\p{N} ._-]"_s);
    nome = nome.replace(proibidos, u"_"_s).trimmed();
    while (nome.startsWith(u'.'))
        nome.remove(0, 1);
    return nome.isEmpty() ? u"instalacao"_s : nome;
}

// The installations file: one program folder per line, or "name = folder"; blank lines
// and lines starting with "#" are skipped; relative folders are taken from the file's own
// folder. Names are made unique, case aside (a Windows folder is the same in any case).
std::optional<QList<Instalacao>> lerInstalacoes(const QString& arquivo, QString* falha) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *falha = u"Não foi possível ler a lista de instalações "_s + QDir::toNativeSeparators(arquivo) + u" ("_s +
                 f.errorString() + u")."_s;
        return std::nullopt;
    }
    const QDir base = QFileInfo(arquivo).absoluteDir();
    QList<Instalacao> lista;
    QSet<QString> usados;
    // Splitting on "\n" and trimming each line also removes a trailing "\r".
    for (const QString& bruta : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        Instalacao i;
        // Only the first "=" splits the line. Without a name, a folder path that contains "="
        // would therefore be read as "name = folder".
        const qsizetype igual = linha.indexOf(u'=');
        const QString pasta = (igual >= 0 ? linha.mid(igual + 1) : linha).trimmed();
        i.programa = QDir::cleanPath(base.absoluteFilePath(pasta));
        // Without a name, the last component of the cleaned folder path is used.
        QString nome = igual >= 0 ? linha.left(igual).trimmed() : QFileInfo(i.programa).fileName();
        nome = nomeDePasta(nome);
        QString unico = nome;
        // Names are compared in lower case, so "Sede" followed by "sede" gives "Sede" and
        // "sede-2". A third one gives "sede-3".
        for (int n = 2; usados.contains(unico.toLower()); ++n)
            unico = nome + u"-"_s + QString::number(n);
        usados.insert(unico.toLower());
        i.nome = unico;
        lista.append(i);
    }
    if (lista.isEmpty()) {
        *falha = u"A lista de instalações "_s + QDir::toNativeSeparators(arquivo) + u" não tem nenhuma pasta."_s;
        return std::nullopt;
    }
    return lista;
}

// "todas", or codes separated by commas or blanks.
std::optional<QList<qint64>> lerEntidades(const QString& texto, bool* todas, QString* falha) {
    *todas = texto.trimmed().compare(u"todas"_s, Qt::CaseInsensitive) == 0;
    QList<qint64> codigos;
    if (*todas)
        return codigos;
    static const QRegularExpression separador(u"[,;\\s]+"_s);
    // Commas, semicolons and whitespace all act as separators. A repeated code is kept once, in
    // the position where it first appears. A code that is negative or not a number rejects the
    // whole list.
    for (const QString& parte : texto.split(separador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 codigo = parte.toLongLong(&ok);
        if (!ok || codigo < 0) {
            *falha = u"Código de entidade inválido: \""_s + parte + u"\". Use códigos separados por vírgula "
                                                                    u"ou \"todas\"."_s;
            return std::nullopt;
        }
        if (!codigos.contains(codigo))
            codigos.append(codigo);
    }
    // Text made up only of separators ends up here.
    if (codigos.isEmpty()) {
        *falha = u"Informe a entidade: um código, códigos separados por vírgula ou \"todas\"."_s;
        return std::nullopt;
    }
    return codigos;
}

// Adds --programa only when the installation names a folder; otherwise the child uses its default.
QStringList comPrograma(const Instalacao& i, const QStringList& argumentos) {
    if (i.programa.isEmpty())
        return argumentos;
    return QStringList{u"--programa"_s, i.programa} + argumentos;
}

void imprimirTabela(const QList<Execucao>& execucoes, bool comInstalacao) {
    QStringList cabecalho;
    if (comInstalacao)
        cabecalho << u"Instalação"_s;
    cabecalho << u"Entidade"_s << u"Desfecho"_s << u"Código"_s << u"Problemas"_s << u"Pasta ou motivo"_s;
    QList<QStringList> tabela;
    for (const Execucao& e : execucoes) {
        int impeditivos = 0, indicativos = 0;
        // Counts the child's log entries whose TIPOERRO begins with "Imp" or "Ind"; entries of any
        // other type are not counted.
        for (const QJsonValue& l : e.resultado.value(u"log"_s).toArray()) {
            const QString tipo = l.toObject().value(u"TIPOERRO"_s).toString();
            impeditivos += tipo.startsWith(u"Imp"_s) ? 1 : 0;
            indicativos += tipo.startsWith(u"Ind"_s) ? 1 : 0;
        }
        QStringList linha;
        if (comInstalacao)
            linha << e.instalacao;
        linha << (e.entidade ? QString::number(*e.entidade) : u"-"_s) << e.desfecho << QString::number(e.codigo)
              << (impeditivos + indicativos == 0
                      ? u"-"_s
                      : QString::number(impeditivos) + u" imp., "_s + QString::number(indicativos) + u" ind."_s);
        const QString pasta = e.resultado.value(u"pasta"_s).toString();
        // Shows the output folder when there is no reason, or when the code is 2 or lower and the
        // child reported a folder; otherwise it shows the reason on a single line.
        linha << (e.motivo.isEmpty() || (e.codigo <= 2 && !pasta.isEmpty()) ? QDir::toNativeSeparators(pasta)
                                                                             : e.motivo.simplified());
        tabela.append(linha);
    }
    QList<qsizetype> larguras;
    for (const QString& c : cabecalho)
        larguras.append(c.size());
    // The last column is left out of the widths, and printed unpadded, so long folder paths and
    // reasons do not stretch the lines.
    for (const QStringList& l : tabela)
        for (qsizetype i = 0; i + 1 < l.size(); ++i)
            larguras[i] = std::max(larguras[i], l[i].size());
    auto imprimir = [&](const QStringList& l) {
        QString s;
        for (qsizetype i = 0; i < l.size(); ++i)
            s += (i + 1 < l.size() ? l[i].leftJustified(larguras[i]) + u"  "_s : l[i]);
        escrever(stdout, s + u"\n"_s);
    };
    imprimir(cabecalho);
    for (const QStringList& l : tabela)
        imprimir(l);
}

} // namespace

// A batch is needed when an installations file is given, when the entity is "todas", or when the
// text contains ",", ";" or a space.
bool ehLote(const QString& entidades, const QString& instalacoes) {
    const QString e = entidades.trimmed();
    return !instalacoes.isEmpty() || e.compare(u"todas"_s, Qt::CaseInsensitive) == 0 || e.contains(u',') ||
           e.contains(u';') || e.contains(u' ');
}

int executarLote(const PedidoLote& pedido) {
    // Writes the error to stderr and, when JSON was requested, also writes a failure object to
    // stdout so callers always get JSON. Returns Falha.
    auto recusar = [&](const QString& texto) {
        escrever(stderr, u"Erro: "_s + texto + u"\n"_s);
        if (pedido.json)
            escrever(stdout, QString::fromUtf8(QJsonDocument(QJsonObject{{u"desfecho"_s, u"falha"_s},
                                                                          {u"codigoSaida"_s, Falha},
                                                                          {u"erro"_s, texto}})
                                                   .toJson(QJsonDocument::Indented)));
        return Falha;
    };
    // Only these exact two-digit texts are accepted; "1" or "8" are refused.
    static const QStringList validas = {u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s,
                                        u"05"_s, u"06"_s, u"07"_s, u"08"_s};
    const QString bim = pedido.referencia.trimmed();
    if (!validas.contains(bim))
        return recusar(u"Referência inválida: \""_s + bim + u"\". Use 00 a 08."_s);
    QString falha;
    bool todas = false;
    const auto codigos = lerEntidades(pedido.entidades, &todas, &falha);
    if (!codigos)
        return recusar(falha);
    const QString saida = pedido.saida.trimmed();
    if (saida.isEmpty())
        return recusar(u"Local onde o Arquivo será gerado deve ser informado!"_s);
    // The output folder must already exist; only the per-run subfolders are created.
    if (!QFileInfo(saida).isDir())
        return recusar(u"Local onde o Arquivo será gerado Inexistente!"_s + u" ("_s + saida + u")"_s);

    QList<Instalacao> instalacoes;
    const bool variasInstalacoes = !pedido.instalacoes.isEmpty();
    if (variasInstalacoes) {
        const auto lidas = lerInstalacoes(pedido.instalacoes, &falha);
        if (!lidas)
            return recusar(falha);
        instalacoes = *lidas;
    } else {
        // A single installation with an empty name, so no installation folder level is added. Its
        // program folder is the one asked for, which may be empty to use the default.
        instalacoes.append({QString(), pedido.programa});
    }

    InterlocutorTerminal::instalarCtrlC();
    QList<Execucao> execucoes;
    for (const Instalacao& inst : instalacoes) {
        Execucao base;
        base.instalacao = inst.nome;
        base.programa = inst.programa;
        // Takes a copy of the entry, so each call records a separate entry.
        auto naoExecutada = [&](Execucao e, const QString& motivo, int codigo) {
            e.desfecho = codigo == Cancelada ? u"não executada"_s : u"falha"_s;
            e.codigo = codigo;
            e.motivo = motivo;
            execucoes.append(e);
        };
        if (InterlocutorTerminal::interrompido()) {
            naoExecutada(base, u"cancelada antes de começar (Ctrl+C)"_s, Cancelada);
            continue;
        }
        if (!inst.programa.isEmpty() && !QFileInfo(inst.programa).isDir()) {
            naoExecutada(base, u"a pasta do programa "_s + QDir::toNativeSeparators(inst.programa) + u" não existe"_s,
                         Falha);
            continue;
        }

        // The entities of this installation: the list asked for, or the window's list.
        QList<qint64> entidades = *codigos;
        // Reference 08 needs the list even for explicit codes, to pick the installation's own
        // entity.
        if (todas || bim == u"08"_s) {
            const Filho lista = rodar(comPrograma(inst, {u"--listar-entidades"_s, u"--json"_s}));
            if (lista.codigo != 0 || !lista.json.contains(u"entidades"_s)) {
                naoExecutada(base, motivoDe(lista).isEmpty() ? u"as entidades não puderam ser lidas"_s : motivoDe(lista),
                             lista.codigo == 0 ? Falha : lista.codigo);
                continue;
            }
            QList<qint64> daLista;
            for (const QJsonValue& e : lista.json.value(u"entidades"_s).toArray())
                daLista.append(e.toObject().value(u"codigo"_s).toInteger());
            if (todas)
                entidades = daLista;
            // The closing "08" covers every entity: one run, with the installation's own
            // entity when it is among those asked for.
            if (bim == u"08"_s && !entidades.isEmpty()) {
                // "padrao" reads as -1 when it is absent. Example: with entities {3, 5} asked for,
                // a padrao of 5 gives {5}, and a padrao of 7 gives {3}.
                const qint64 padrao = lista.json.value(u"padrao"_s).toInteger(-1);
                entidades = {entidades.contains(padrao) ? padrao : entidades.first()};
            }
            if (entidades.isEmpty()) {
                naoExecutada(base, u"a instalação não tem entidades"_s, Falha);
                continue;
            }
        }

        for (const qint64 entidade : entidades) {
            Execucao e = base;
            e.entidade = entidade;
            QStringList partes;
            if (!inst.nome.isEmpty())
                partes << inst.nome;
            // Example paths: one installation and entity 2 gives saida/2. An installations file
            // with "Sede" and entity 2 alone gives saida/Sede. The same file with entities 2 and 4
            // gives saida/Sede/2 and saida/Sede/4.
            if (!variasInstalacoes || entidades.size() > 1 || todas)
                partes << QString::number(entidade);
            e.saida = QDir::cleanPath(QDir(saida).filePath(partes.join(u'/')));
            if (InterlocutorTerminal::interrompido()) {
                naoExecutada(e, u"cancelada antes de começar (Ctrl+C)"_s, Cancelada);
                continue;
            }
            if (!QDir().mkpath(e.saida)) {
                naoExecutada(e, u"a pasta "_s + QDir::toNativeSeparators(e.saida) + u" não pôde ser criada"_s, Falha);
                continue;
            }
            escrever(stderr, u"== "_s + (inst.nome.isEmpty() ? QString() : inst.nome + u", "_s) + u"entidade "_s +
                                 QString::number(entidade) + u", referência "_s + bim + u"\n"_s);
            QStringList argumentos = {u"--referencia"_s, bim,     u"--entidade"_s, QString::number(entidade),
                                      u"--saida"_s,      e.saida, u"--json"_s};
            if (pedido.pacote)
                argumentos << u"--pacote"_s;
            QElapsedTimer relogio;
            relogio.start();
            const Filho f = rodar(comPrograma(inst, argumentos));
            e.segundos = static_cast<double>(relogio.elapsed()) / 1000.0;
            e.resultado = f.json;
            // A crash counts as Falha whatever the exit code was. A missing "desfecho" in the JSON
            // reads as "falha".
            e.codigo = f.falha.isEmpty() ? f.codigo : Falha;
            e.desfecho = f.json.value(u"desfecho"_s).toString(u"falha"_s);
            // A reason is kept only for codes of 3 and above or a crashed child; lower codes show
            // their folder in the table.
            if (e.codigo >= 3 || !f.falha.isEmpty())
                e.motivo = motivoDe(f);
            execucoes.append(e);
        }
    }

    // Every installation contributes at least one entry, so the loop always has runs to compare.
    // The batch exits with the worst code among them.
    int pior = 0;
    for (const Execucao& e : execucoes)
        pior = std::max(pior, e.codigo);
    if (pedido.json) {
        QJsonArray lista;
        for (const Execucao& e : execucoes)
            lista.append(QJsonObject{{u"instalacao"_s, e.instalacao},
                                     {u"programa"_s, e.programa},
                                     {u"entidade"_s, e.entidade ? QJsonValue(*e.entidade) : QJsonValue()},
                                     {u"saida"_s, e.saida},
                                     {u"codigoSaida"_s, e.codigo},
                                     {u"desfecho"_s, e.desfecho},
                                     {u"motivo"_s, e.motivo},
                                     {u"segundos"_s, e.segundos},
                                     {u"resultado"_s, e.resultado}});
        escrever(stdout, QString::fromUtf8(QJsonDocument(QJsonObject{{u"referencia"_s, bim},
                                                                     {u"saida"_s, saida},
                                                                     {u"codigoSaida"_s, pior},
                                                                     {u"execucoes"_s, lista}})
                                               .toJson(QJsonDocument::Indented)));
    } else {
        escrever(stdout, u"\nReferência "_s + bim + u": "_s + QString::number(execucoes.size()) +
                             (execucoes.size() == 1 ? u" geração"_s : u" gerações"_s) + u"\n"_s);
        imprimirTabela(execucoes, variasInstalacoes);
    }
    return pior;
}

} // namespace duduv::cli
