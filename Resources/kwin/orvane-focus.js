// Orvane's window watcher for KWin. Orvane loads it when it starts and
// unloads it when it ends; it reports which window is in front, and which
// windows come and go, to Orvane's own connection on the session bus and
// does nothing else. Orvane writes its unique bus name in place of the
// marker below when it loads the script (a well-known name may not be
// reachable from a script on newer KWin).
//
// Every value travels as text: "" for none, the process id in decimal.
// Plasma 6 names windows "window" (windowActivated, activeWindow, ...),
// Plasma 5 "client" (clientActivated, activeClient, ...).

var orvaneService = "@ORVANE_SERVICE@";
var orvanePath = "/org/orvane/KWinScript";
var orvaneInterface = "org.orvane.KWinScript";

function orvaneText(value) {
    return value === undefined || value === null ? "" : String(value);
}

// What a window says about itself; nothing for the desktop and panels,
// which no person works in.
function orvaneFields(window) {
    if (!window || window.desktopWindow || window.dock)
        return null;
    return [orvaneText(window.internalId), orvaneText(window.desktopFileName), orvaneText(window.resourceClass),
            orvaneText(window.resourceName), orvaneText(window.pid), orvaneText(window.caption)];
}

function orvaneSend(method, fields) {
    callDBus(orvaneService, orvanePath, orvaneInterface, method,
             fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}

function orvaneActivated(window) {
    orvaneSend("activated", orvaneFields(window) || ["", "", "", "", "", ""]);
}

function orvaneAdded(window) {
    var fields = orvaneFields(window);
    if (fields)
        orvaneSend("added", fields);
}

function orvaneRemoved(window) {
    if (window)
        callDBus(orvaneService, orvanePath, orvaneInterface, "removed", orvaneText(window.internalId));
}

var orvanePlasma6 = workspace.windowActivated !== undefined;
var orvaneWindows = orvanePlasma6 ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < orvaneWindows.length; ++i)
    orvaneAdded(orvaneWindows[i]);
if (orvanePlasma6) {
    workspace.windowAdded.connect(orvaneAdded);
    workspace.windowRemoved.connect(orvaneRemoved);
    workspace.windowActivated.connect(orvaneActivated);
    orvaneActivated(workspace.activeWindow);
} else {
    workspace.clientAdded.connect(orvaneAdded);
    workspace.clientRemoved.connect(orvaneRemoved);
    workspace.clientActivated.connect(orvaneActivated);
    orvaneActivated(workspace.activeClient);
}
