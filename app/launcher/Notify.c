#define _GNU_SOURCE
#include "app/launcher/OldSymbols.h"

#include "app/launcher/Notify.h"

#include <poll.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

/* A message being written: the bytes, little-endian, aligned as D-Bus wants
 * from the message's start. */
typedef struct {
    unsigned char Bytes[8192];
    size_t Length;
    int Overflow;
} TMessage;

static void Align(TMessage* Message, size_t To)
{
    while (Message->Length % To != 0 && Message->Length < sizeof Message->Bytes)
        Message->Bytes[Message->Length++] = 0;
}

static void PutBytes(TMessage* Message, const void* Bytes, size_t Count)
{
    if (Message->Length + Count > sizeof Message->Bytes) {
        Message->Overflow = 1;
        return;
    }
    memcpy(Message->Bytes + Message->Length, Bytes, Count);
    Message->Length += Count;
}

static void PutUint32(TMessage* Message, uint32_t Value)
{
    Align(Message, 4);
    const unsigned char Bytes[4] = {Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF, Value >> 24};
    PutBytes(Message, Bytes, 4);
}

static void SetUint32(TMessage* Message, size_t At, uint32_t Value)
{
    const unsigned char Bytes[4] = {Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF, Value >> 24};
    memcpy(Message->Bytes + At, Bytes, 4);
}

/* A string or an object path: length, bytes, a zero. */
static void PutString(TMessage* Message, const char* Text)
{
    PutUint32(Message, (uint32_t)strlen(Text));
    PutBytes(Message, Text, strlen(Text) + 1);
}

static void PutSignature(TMessage* Message, const char* Signature)
{
    const unsigned char Length = (unsigned char)strlen(Signature);
    PutBytes(Message, &Length, 1);
    PutBytes(Message, Signature, strlen(Signature) + 1);
}

/* A header field: its code, and a variant of one string-like type. */
static void PutField(TMessage* Message, unsigned char Code, const char* Type, const char* Value)
{
    Align(Message, 8);
    PutBytes(Message, &Code, 1);
    PutSignature(Message, Type);
    if (Type[0] == 'g')
        PutSignature(Message, Value);
    else
        PutString(Message, Value);
}

/* Starts a method call to Destination: the fixed header and its fields; the
 * body follows. The body's length is set by EndCall. */
static size_t BeginCall(TMessage* Message, uint32_t Serial, const char* Destination, const char* Path,
                        const char* Interface, const char* Member, const char* Signature)
{
    Message->Length = 0;
    Message->Overflow = 0;
    const unsigned char Fixed[4] = {'l', 1 /* method call */, 0, 1 /* protocol version */};
    PutBytes(Message, Fixed, 4);
    PutUint32(Message, 0); /* the body's length, set below */
    PutUint32(Message, Serial);
    const size_t FieldsAt = Message->Length;
    PutUint32(Message, 0); /* the fields' length, set below */
    PutField(Message, 1, "o", Path);
    PutField(Message, 6, "s", Destination);
    PutField(Message, 2, "s", Interface);
    PutField(Message, 3, "s", Member);
    if (Signature[0])
        PutField(Message, 8, "g", Signature);
    SetUint32(Message, FieldsAt, (uint32_t)(Message->Length - FieldsAt - 4));
    Align(Message, 8);
    return Message->Length;
}

static void EndCall(TMessage* Message, size_t BodyAt) { SetUint32(Message, 4, (uint32_t)(Message->Length - BodyAt)); }

static int SendAll(int Socket, const void* Bytes, size_t Count)
{
    const char* At = Bytes;
    while (Count > 0) {
        const ssize_t Sent = send(Socket, At, Count, MSG_NOSIGNAL);
        if (Sent <= 0)
            return 0;
        At += Sent;
        Count -= (size_t)Sent;
    }
    return 1;
}

/* Waits up to the deadline for bytes; what came is appended to Into. */
static ssize_t Receive(int Socket, char* Into, size_t Room)
{
    struct pollfd Wait = {Socket, POLLIN, 0};
    if (poll(&Wait, 1, 2000) <= 0)
        return -1;
    return recv(Socket, Into, Room, 0);
}

/* Connects to the session bus: the first unix: address of
 * DBUS_SESSION_BUS_ADDRESS (path= or abstract=), else
 * $XDG_RUNTIME_DIR/bus. -1 when there is none to reach. */
static int ConnectToSessionBus(void)
{
    struct sockaddr_un Address;
    memset(&Address, 0, sizeof Address);
    Address.sun_family = AF_UNIX;
    socklen_t Length = 0;
    const char* Bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* Runtime = getenv("XDG_RUNTIME_DIR");
    if (Bus && strncmp(Bus, "unix:", 5) == 0) {
        const char* Path = strstr(Bus, "path=");
        const char* Abstract = strstr(Bus, "abstract=");
        const char* Value = Path ? Path + 5 : Abstract ? Abstract + 9 : 0;
        if (!Value)
            return -1;
        /* The value ends at ',' or ';'; %xx stands for a byte. */
        size_t At = Abstract && !Path ? 1 : 0;
        for (; *Value && *Value != ',' && *Value != ';' && At < sizeof Address.sun_path - 1; ++Value) {
            if (*Value == '%' && Value[1] && Value[2]) {
                char Hex[3] = {Value[1], Value[2], 0};
                Address.sun_path[At++] = (char)strtol(Hex, 0, 16);
                Value += 2;
            } else {
                Address.sun_path[At++] = *Value;
            }
        }
        Length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + At + (Abstract && !Path ? 0 : 1));
    } else if (!Bus && Runtime && Runtime[0] == '/') {
        snprintf(Address.sun_path, sizeof Address.sun_path, "%s/bus", Runtime);
        Length = (socklen_t)sizeof Address;
    } else {
        return -1;
    }
    const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
    if (Socket < 0)
        return -1;
    if (connect(Socket, (const struct sockaddr*)&Address, Length) != 0) {
        close(Socket);
        return -1;
    }
    return Socket;
}

/* The EXTERNAL authentication by the process's user id. */
static int Authenticate(int Socket)
{
    char Uid[32];
    snprintf(Uid, sizeof Uid, "%u", (unsigned)getuid());
    char Line[128] = "";
    int At = snprintf(Line, sizeof Line, "%cAUTH EXTERNAL ", '\0');
    for (const char* Digit = Uid; *Digit; ++Digit)
        At += snprintf(Line + At, sizeof Line - (size_t)At, "%02x", (unsigned char)*Digit);
    At += snprintf(Line + At, sizeof Line - (size_t)At, "\r\n");
    if (!SendAll(Socket, Line, (size_t)At))
        return 0;
    char Answer[256];
    const ssize_t Got = Receive(Socket, Answer, sizeof Answer - 1);
    if (Got < 3 || strncmp(Answer, "OK ", 3) != 0)
        return 0;
    return SendAll(Socket, "BEGIN\r\n", 7);
}

/* Reads the bus's answers until the reply to the call numbered Serial: 1
 * when it is a method return, 0 when an error or nothing came. */
static int AwaitReply(int Socket, uint32_t Serial)
{
    static char Input[65536];
    size_t Have = 0;
    for (;;) {
        /* Whole messages in the input: fixed header, fields, body. */
        while (Have >= 16) {
            const unsigned char* Header = (const unsigned char*)Input;
            if (Header[0] != 'l')
                return 0;
            const uint32_t Body = Header[4] | Header[5] << 8 | Header[6] << 16 | (uint32_t)Header[7] << 24;
            const uint32_t Fields = Header[12] | Header[13] << 8 | Header[14] << 16 | (uint32_t)Header[15] << 24;
            const size_t Total = ((16 + Fields + 7) & ~(size_t)7) + Body;
            if (Total > sizeof Input)
                return 0;
            if (Have < Total)
                break;
            /* The reply serial is field 5, a 'u' at a place aligned to 8. */
            for (size_t At = 16; At + 8 <= 16 + Fields; At = (At + 8 + 7) & ~(size_t)7) {
                const unsigned char Code = Header[At];
                const unsigned char SignatureLength = Header[At + 1];
                size_t Value = At + 2 + SignatureLength + 1;
                const char Type = (char)Header[At + 2];
                if (Type == 'u' || Type == 's' || Type == 'o')
                    Value = (Value + 3) & ~(size_t)3;
                uint32_t Number = Header[Value] | Header[Value + 1] << 8 | Header[Value + 2] << 16
                                  | (uint32_t)Header[Value + 3] << 24;
                if (Code == 5 && Type == 'u' && Number == Serial)
                    return Header[1] == 2; /* method return, not error */
                if (Type == 's' || Type == 'o')
                    At = Value + 4 + Number + 1 - 8;
                else if (Type == 'g')
                    At = Value + Header[Value] + 2 - 8;
                else
                    At = Value + 4 - 8;
            }
            memmove(Input, Input + Total, Have - Total);
            Have -= Total;
        }
        const ssize_t Got = Receive(Socket, Input + Have, sizeof Input - Have);
        if (Got <= 0)
            return 0;
        Have += (size_t)Got;
    }
}

int NotifyDesktop(const char* Folder, const char* Summary, const char* Body)
{
    const int Socket = ConnectToSessionBus();
    if (Socket < 0)
        return 0;
    int Shown = 0;
    static TMessage Message;
    if (Authenticate(Socket)) {
        /* Hello first, as the bus wants; then the notification. */
        size_t BodyAt = BeginCall(&Message, 1, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "Hello", "");
        EndCall(&Message, BodyAt);
        int Sent = SendAll(Socket, Message.Bytes, Message.Length);
        char Icon[4200];
        snprintf(Icon, sizeof Icon, "%s/share/icons/hicolor/48x48/apps/ru.vorvik.Vorvik.png", Folder);
        BodyAt = BeginCall(&Message, 2, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", "susssasa{sv}i");
        PutString(&Message, "Vorvik");
        PutUint32(&Message, 0); /* replaces no notification */
        PutString(&Message, access(Icon, R_OK) == 0 ? Icon : "dialog-error");
        PutString(&Message, Summary);
        PutString(&Message, Body);
        PutUint32(&Message, 0);            /* no actions */
        PutUint32(&Message, 0);            /* no hints: an empty array of dictionary entries, */
        Align(&Message, 8);                /* its first element's place aligned still */
        PutUint32(&Message, (uint32_t)-1); /* the service's own time on screen */
        EndCall(&Message, BodyAt);
        if (Sent && !Message.Overflow && SendAll(Socket, Message.Bytes, Message.Length))
            Shown = AwaitReply(Socket, 2);
    }
    close(Socket);
    return Shown;
}
