#pragma once

// The user's rights for the screen, as the host made them current on the shared connection
// through the enterprise package. True means the right is withheld; an unset value grants it.
struct UserRights
{
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;

    // Reads them on the connection "Data_Base" with a query of its own, released afterwards.
    // Throws what the database throws.
    static UserRights read();
};
