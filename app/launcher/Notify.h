/* A desktop notification through the freedesktop notification service on the
 * session bus, spoken to directly (the D-Bus wire protocol over its socket),
 * so that a system without any D-Bus library or tool still shows it. */
#ifndef VORVIK_NOTIFY_H
#define VORVIK_NOTIFY_H

/* Shows Summary and Body, with the program's icon from Folder; waits at most
 * two seconds for the service. 1 when the service took it. */
int NotifyDesktop(const char* Folder, const char* Summary, const char* Body);

#endif
