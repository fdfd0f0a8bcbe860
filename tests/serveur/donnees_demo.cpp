#include "donnees_demo.h"

namespace donnees_demo {

namespace {

nlohmann::ordered_json changement(const char *table, const char *uuid, nlohmann::ordered_json data)
{
    return {{"table", table}, {"uuid", uuid}, {"operation", "upsert"}, {"data", std::move(data)}};
}

} // namespace

nlohmann::ordered_json utilisateur()
{
    return {{"uuid", "3f1c9a52-7b8e-4d21-9c4a-1e5f7a9b2c01"}, {"nom", "Awa Kone"}};
}

nlohmann::ordered_json referentiels()
{
    return {
        {"societe",
         {{"code", codeSociete},
          {"nom", nomSociete},
          {"devise_base", "XOF"},
          {"pays", "CI"},
          {"adresse", "Abidjan, Plateau"},
          {"telephone", "+225 07 00 00 00 00"},
          {"email", "contact@boutique-demo.test"},
          {"pied_ticket", "Merci de votre visite"}}},
        {"devises",
         {{{"code_iso", "XOF"}, {"symbole", "FCFA"}, {"libelle", "Franc CFA"}, {"decimales", 0},
           {"taux_conversion", 1}, {"actif", true}}}},
        {"tvas", {{{"code", "TVA18"}, {"taux", 18}, {"actif", true}}, {{"code", "EXO"}, {"taux", 0}, {"actif", true}}}},
        {"moyens_paiement",
         {{{"code", "ESP"}, {"nom", "Especes"}, {"actif", true}, {"ordre", 1}},
          {{"code", "MOMO"}, {"nom", "Mobile Money"}, {"actif", true}, {"ordre", 2}}}},
        {"droits", {{"groupe", "Administrateurs"}, {"systeme", true}, {"permissions", nlohmann::ordered_json::array()}}},
    };
}

nlohmann::ordered_json changements()
{
    return {
        changement("magasins", "8a4d2f10-5c3b-4e7a-9f21-6b8c0d1e2f31",
                   {{"code", "PLT"}, {"nom", "Magasin Plateau"}, {"statut", "actif"}, {"gestion_stock", true},
                    {"adresse", "Avenue Chardy, Abidjan"}}),
        changement("produits", "c2b7e4a1-0d3f-4b6c-8e95-2a1f3c4d5e61",
                   {{"codebarre", "6191234500011"}, {"libelle", "Eau minerale 1,5 L"}, {"tva_code", "TVA18"},
                    {"prixachatttc", 300}, {"prixdeventettc", 500}, {"quantitestock", 48}}),
        changement("produits", "d9e1f5b2-6a4c-4d8e-b1f3-7c2a9e0b4d72",
                   {{"codebarre", "6191234500028"}, {"libelle", "Riz parfume 5 kg"}, {"tva_code", "EXO"},
                    {"prixachatttc", 3800}, {"prixdeventettc", 4500}, {"quantitestock", 20}}),
        changement("produits", "e4f6a8c3-1b5d-4e9f-a2c4-8d3b0f1e5a83",
                   {{"codebarre", "6191234500035"}, {"libelle", "Savon de Marseille"}, {"tva_code", "TVA18"},
                    {"prixachatttc", 250}, {"prixdeventettc", 400}, {"quantitestock", 60}}),
        changement("clients", "f1a3c5e7-2d4b-4f6a-8c0e-9b1d3f5a7c94",
                   {{"nom", "Kouassi Yao"}, {"telephone", "+225 05 11 22 33 44"}, {"code_client", "CL001"}}),
        changement("clients", "a7c9e1b3-4f6d-4a8c-9e2b-0d4f6a8c1e05",
                   {{"nom", "Mariam Traore"}, {"email", "mariam.traore@exemple.test"}, {"code_client", "CL002"}}),
    };
}

} // namespace donnees_demo
