/*
 * Keeps the demo's fixed texts in memory and hands them out by const reference. Each accessor
 * builds its list in a function-local static on the first call, which C++ makes thread-safe, and
 * returns that same object from then on, so callers may hold the reference while the program runs.
 * DemoGenerator draws random entries from these lists. For companies, models and carriers it also
 * turns codes or positions into database keys, so edits there change more than the wording.
 */
#include "enterprise/demo/DemoCatalog.h"

namespace enterprise::demo {

namespace {

// Decodes the literals as UTF-8. Read as Latin-1, each accented letter, such as the ô of Antônio,
// would become two characters.
QList<QString> list(std::initializer_list<const char *> items)
{
    QList<QString> result;
    for (const char *item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

} // namespace

const QList<DemoCompany> &DemoCatalog::companies()
{
    // The codes serve as keys: DemoGenerator reuses them as owner codes, grants the demo user
    // those up to 3 and spreads the movements over 1 to 5 with one weight per code. A sixth
    // company would get its own row but no movements until the weights are extended. The default
    // QColor() of the last entry is invalid, which marks a company without a logo.
    static const QList<DemoCompany> companies = {
        {1, QStringLiteral("Frigorífico Vale do Sul S.A."), QStringLiteral("Vale do Sul Barretos"),
         QStringLiteral("Barretos"), QStringLiteral("SP"), QColor(0x8f, 0x1d, 0x21)},
        {2, QStringLiteral("Frigorífico Vale do Sul S.A. - Unidade Araguaína"), QStringLiteral("Vale do Sul Araguaína"),
         QStringLiteral("Araguaína"), QStringLiteral("TO"), QColor(0x8f, 0x1d, 0x21)},
        {3, QStringLiteral("Pantanal Carnes Ltda"), QStringLiteral("Pantanal Carnes"), QStringLiteral("Campo Grande"),
         QStringLiteral("MS"), QColor(0x1d, 0x5c, 0x2e)},
        {4, QStringLiteral("Serra Azul Alimentos S.A."), QStringLiteral("Serra Azul"), QStringLiteral("Rio Verde"),
         QStringLiteral("GO"), QColor(0x1f, 0x3f, 0x8f)},
        {5, QStringLiteral("Curtume Vale do Sul Ltda"), QStringLiteral("Curtume Vale do Sul"),
         QStringLiteral("Barretos"), QStringLiteral("SP"), QColor()},
    };
    return companies;
}

const QList<DemoModel> &DemoCatalog::models()
{
    // The lambda runs once, while the static is being initialised.
    static const QList<DemoModel> models = [] {
        QList<DemoModel> m;
        const auto add = [&m](const char *brand, const char *model, const char *type) {
            m.append({QString::fromUtf8(brand), QString::fromUtf8(model), QString::fromUtf8(type)});
        };
        // A model's code is its position plus one: FH 540 is 1 and STRADA is 11. Add new models at
        // the end to keep the existing codes; brand and type codes also follow the order of first
        // appearance.
        add("VOLVO", "FH 540", "CAVALO MECÂNICO");
        add("SCANIA", "R 450", "CAVALO MECÂNICO");
        add("MERCEDES-BENZ", "ACTROS 2651", "CAVALO MECÂNICO");
        add("VOLKSWAGEN", "CONSTELLATION 24.280", "CAMINHÃO TRUCK");
        add("MERCEDES-BENZ", "ATEGO 2430", "CAMINHÃO BOIADEIRO");
        add("IVECO", "TECTOR 240E28", "CAMINHÃO FRIGORÍFICO");
        // A type that starts with CARRETA makes the vehicle a trailer in DemoGenerator, whose
        // movements then carry a tractor plate too.
        add("RANDON", "SR BOIADEIRA 3 EIXOS", "CARRETA BOIADEIRA");
        add("FACCHINI", "SR FRIGORÍFICA", "CARRETA FRIGORÍFICA");
        add("LIBRELATO", "SR GRANELEIRA", "CARRETA GRANELEIRA");
        add("TOYOTA", "HILUX CD", "VEÍCULO LEVE");
        add("FIAT", "STRADA", "VEÍCULO LEVE");
        return m;
    }();
    return models;
}

const QList<QString> &DemoCatalog::firstNames()
{
    // Kept in mixed case, since the generator converts to capitals where it wants them.
    static const QList<QString> names =
        list({"José",    "João",    "Antônio",  "Francisco", "Carlos",   "Paulo",  "Pedro",     "Lucas",
              "Luiz",    "Marcos",  "Luís",     "Gabriel",   "Rafael",   "Daniel", "Marcelo",   "Bruno",
              "Eduardo", "Felipe",  "Raimundo", "Rodrigo",   "Maria",    "Ana",    "Francisca", "Antônia",
              "Adriana", "Juliana", "Márcia",   "Fernanda",  "Patrícia", "Aline",  "Sebastião", "Valdir",
              "Geraldo", "Joaquim", "Édson",    "Cícero",    "Benedito", "Irineu", "Osmar",     "Wanderley"});
    return names;
}

const QList<QString> &DemoCatalog::surnames()
{
    // A person's name takes two independent draws from this list, so the same surname can come
    // twice.
    static const QList<QString> names =
        list({"Silva",     "Santos",    "Oliveira", "Souza",   "Rodrigues", "Ferreira", "Alves",      "Pereira",
              "Lima",      "Gomes",     "Costa",    "Ribeiro", "Martins",   "Carvalho", "Almeida",    "Lopes",
              "Soares",    "Fernandes", "Vieira",   "Barbosa", "Rocha",     "Dias",     "Nascimento", "Andrade",
              "Moreira",   "Nunes",     "Marques",  "Machado", "Mendes",    "Freitas",  "Cardoso",    "Ramos",
              "Gonçalves", "Santana",   "Teixeira", "Araújo",  "Conceição", "Brandão",  "Assunção"});
    return names;
}

const QList<QString> &DemoCatalog::carrierNames()
{
    // The position gives both the carrier code, from 1, and the owner code, from 101. Beyond 100
    // names the owner codes would run into those of the self-employed owners, which start at 201.
    static const QList<QString> names =
        list({"Transportadora Boi Gordo Ltda", "Rodoviário Pantaneiro Ltda", "Translog Cargas Refrigeradas S.A.",
              "Expresso Araguaia Ltda", "Transportes Irmãos Andrade Ltda", "Frio Sul Logística Ltda",
              "Transboi Transporte de Animais Ltda", "Rodofrigo Transportes Ltda", "Cerrado Cargas e Encomendas Ltda",
              "Transportadora São Cristóvão Ltda", "TransNorte Frigorificados Ltda", "Logística Paraná-Goiás S.A."});
    return names;
}

const QList<QString> &DemoCatalog::destinations()
{
    static const QList<QString> names =
        list({"Fazenda Santa Rita - Barretos/SP", "Fazenda Boa Esperança - Colina/SP",
              "Fazenda São João - Araguaína/TO", "CD São Paulo - Guarulhos/SP", "Porto de Santos/SP",
              "Porto de Paranaguá/PR", "Cliente Atacadão - Goiânia/GO", "Fazenda Três Irmãos - Rio Verde/GO",
              "Oficina Diesel Center - Barretos/SP", "Posto Graal - Anhanguera", "Unidade Araguaína/TO",
              "Curtume - Barretos/SP", "Leilão Nelore - Campo Grande/MS", "Centro de Distribuição - Cuiabá/MT"});
    return names;
}

const QList<QString> &DemoCatalog::reasons()
{
    static const QList<QString> names = list(
        {"Transporte de gado para abate", "Carregamento de carcaças resfriadas",
         "Carregamento de cortes congelados (exportação)", "Entrega de embalagens", "Entrega de sal mineral e insumos",
         "Retirada de couro salgado", "Manutenção preventiva", "Abastecimento", "Coleta de sebo e farinha",
         "Transferência entre unidades", "Visita técnica à fazenda", "Devolução de mercadoria do cliente"});
    return names;
}

const QList<QString> &DemoCatalog::gateUsers()
{
    // Stored as the creating user of a movement.
    static const QList<QString> names = list({"PORTARIA01", "PORTARIA02", "PORTARIA03"});
    return names;
}

} // namespace enterprise::demo
