// Orvane's GNOME Shell service under gjs: a stand-in Shell (display, window
// tracker, input source manager) and a private bus, with the service
// exported on one connection and called, as Orvane calls it, from another.
// Arguments: orvane-service.js, then the generated extension.js files,
// which are only checked to parse.
// Run: dbus-run-session -- gjs service_test.js SERVICE EXT42 EXT45

const {Gio, GLib} = imports.gi;
const Signals = imports.signals;

const [servicePath, ext42Path, ext45Path] = ARGV;
const read = path => new TextDecoder().decode(GLib.file_get_contents(path)[1]);
// eslint-disable-next-line no-new-func
const OrvaneService = new Function('Gio', 'GLib', `${read(servicePath)}\nreturn OrvaneService;`)(Gio, GLib);

let failures = 0;
function check(condition, what) {
    if (!condition) {
        failures++;
        printerr(`FAIL: ${what}`);
    }
}
function same(actual, expected, what) {
    check(JSON.stringify(actual) === JSON.stringify(expected),
        `${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// The Shell's side, as far as the service touches it.
class Emitter {}
Signals.addSignalMethods(Emitter.prototype);
// gjs keeps the connections as an array up to 1.74 and as an object keyed
// by id from 1.76 on.
function handlerCount(object) {
    const connections = object._signalConnections;
    if (!connections)
        return 0;
    const list = Array.isArray(connections) ? connections : Object.values(connections);
    return list.filter(c => c && !c.disconnected).length;
}

const display = new Emitter();
display.focus_window = null;
const apps = new Map();
const tracker = {get_window_app: w => apps.get(w) || null};
function fakeWindow(fields) {
    return {
        get_pid: () => fields.pid,
        get_gtk_application_id: () => fields.gtk,
        get_wm_class: () => fields.wmClass,
        get_wm_class_instance: () => fields.instance,
        get_title: () => fields.title,
        x11: fields.x11,
    };
}
const activated = [];
const sources = new Emitter();
function fakeSource(index, type, id, displayName) {
    return {index, type, id, displayName, activate(interactive) {
        activated.push([type, id, interactive]);
        sources.currentSource = this;
        sources.emit('current-source-changed', null);
    }};
}
// The manager keys its sources by index, not in order.
sources.inputSources = {1: fakeSource(1, 'xkb', 'de+nodeadkeys', 'German (no dead keys)'),
    0: fakeSource(0, 'xkb', 'us', 'English (US)'), 2: fakeSource(2, 'ibus', 'anthy', 'Japanese (Anthy)')};
sources.currentSource = sources.inputSources[0];

// A private session bus: run under dbus-run-session.
const address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, null);
const connect = () => Gio.DBusConnection.new_for_address_sync(address,
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, null, null);
const shellBus = connect();
const orvaneBus = connect();

function iterateUntil(done, what) {
    const context = GLib.MainContext.default();
    const deadline = GLib.get_monotonic_time() + 5 * 1000 * 1000;
    while (!done()) {
        if (GLib.get_monotonic_time() > deadline) {
            check(false, `timed out waiting for ${what}`);
            return;
        }
        context.iteration(false);
        GLib.usleep(1000);
    }
}
// A call from Orvane's connection: [result] or an error's text.
function call(method, args = null, replyType = null) {
    let result;
    orvaneBus.call(shellBus.get_unique_name(), '/org/orvane/Shell', 'org.orvane.Shell1', method, args,
        replyType, Gio.DBusCallFlags.NONE, 2000, null, (bus, res) => {
            try {
                result = {value: bus.call_finish(res).deepUnpack()};
            } catch (e) {
                result = {error: e.message};
            }
        });
    iterateUntil(() => result !== undefined, method);
    return result;
}
const signals = [];
orvaneBus.signal_subscribe(null, 'org.orvane.Shell1', null, '/org/orvane/Shell', null, Gio.DBusSignalFlags.NONE,
    (bus, sender, path, iface, name, params) => signals.push([name, params.deepUnpack()]));
function expectSignal(name, what) {
    iterateUntil(() => signals.some(s => s[0] === name), what);
    const at = signals.findIndex(s => s[0] === name);
    return at < 0 ? undefined : signals.splice(at, 1)[0][1];
}

const service = new OrvaneService({display, tracker, sources, isX11: w => w.x11});
service.enable(shellBus);

// Nothing has focus (the overview, the desktop).
same(call('GetFocus').value, [['', '', '', '', 0, '', false]], 'no focused window');

// A native window with a desktop entry, then an X11 window the Shell
// matched to none, then a window of an application it knows no id of.
const focusCases = [
    [{pid: 4242, gtk: 'org.gnome.TextEditor', wmClass: 'org.gnome.TextEditor', instance: 'org.gnome.TextEditor',
        title: 'Notes', x11: false}, {get_id: () => 'org.gnome.TextEditor.desktop'},
    ['org.gnome.TextEditor.desktop', 'org.gnome.TextEditor', 'org.gnome.TextEditor', 'org.gnome.TextEditor', 4242,
        'Notes', false]],
    [{pid: 77, gtk: null, wmClass: 'XTerm', instance: 'xterm', title: 'xterm', x11: true}, {get_id: () => 'window:3'},
        ['window:3', '', 'XTerm', 'xterm', 77, 'xterm', true]],
    [{pid: -1, gtk: null, wmClass: null, instance: null, title: null, x11: false}, null,
        ['', '', '', '', 0, '', false]],
];
for (const [fields, app, expected] of focusCases) {
    const window = fakeWindow(fields);
    if (app)
        apps.set(window, app);
    display.focus_window = window;
    display.emit('notify::focus-window');
    same(expectSignal('FocusChanged', 'FocusChanged'), [expected], `FocusChanged for ${fields.title}`);
    same(call('GetFocus').value, [expected], `GetFocus for ${fields.title}`);
}

// The sources in the Shell's order, whatever order its table has.
const listed = [['xkb', 'us', 'English (US)'], ['xkb', 'de+nodeadkeys', 'German (no dead keys)'],
    ['ibus', 'anthy', 'Japanese (Anthy)']];
same(call('GetSources').value, [listed], 'sources in order');
same(call('GetCurrentSource').value, [['xkb', 'us']], 'current source');

// Activation: known sources switch without touching the Shell's MRU order,
// unknown ones are refused.
same(call('ActivateSource', new GLib.Variant('(ss)', ['ibus', 'anthy'])).value, [true], 'activate anthy');
same(activated, [['ibus', 'anthy', false]], 'anthy activated, not interactively');
same(expectSignal('CurrentSourceChanged', 'CurrentSourceChanged'), [['ibus', 'anthy']], 'change signal');
same(call('ActivateSource', new GLib.Variant('(ss)', ['xkb', 'anthy'])).value, [false], 'type must match too');
same(call('ActivateSource', new GLib.Variant('(ss)', ['xkb', 'fr'])).value, [false], 'unknown source');
same(activated.length, 1, 'nothing else activated');
check(call('ActivateSource', new GLib.Variant('(s)', ['xkb'])).error !== undefined, 'a malformed call fails');

sources.inputSources = {0: fakeSource(0, 'xkb', 'fr', 'French')};
sources.currentSource = null;
sources.emit('sources-changed');
expectSignal('SourcesChanged', 'SourcesChanged');
same(call('GetSources').value, [[['xkb', 'fr', 'French']]], 'sources after a change');
same(call('GetCurrentSource').value, [['', '']], 'no current source');

// Off: nothing answers and nothing stays connected; on again: all back.
service.disable();
check(call('GetFocus').error !== undefined, 'no answer once disabled');
same([handlerCount(display), handlerCount(sources)], [0, 0], 'no handlers left once disabled');
display.emit('notify::focus-window');
service.enable(shellBus);
same(call('GetSources').value, [[['xkb', 'fr', 'French']]], 'answers again after enabling');
signals.length = 0;
display.emit('notify::focus-window');
check(expectSignal('FocusChanged', 'FocusChanged after re-enabling') !== undefined, 'signals again after enabling');
same(handlerCount(display), 1, 'one handler after enabling again');
service.disable();

// The two generated forms parse (the Shell's own modules are not here).
if (ext42Path) {
    try {
        // eslint-disable-next-line no-new-func
        new Function(read(ext42Path));
    } catch (e) {
        check(false, `the GNOME 42-44 form does not parse: ${e}`);
    }
}
if (ext45Path) {
    let error;
    import(`file://${ext45Path}`).then(() => {
        error = 'loaded without the Shell';
    }, e => {
        error = e;
    });
    iterateUntil(() => error !== undefined, 'the module form');
    check(!(error instanceof SyntaxError), `the GNOME 45 form does not parse: ${error}`);
}

orvaneBus.close_sync(null);
shellBus.close_sync(null);
if (failures > 0) {
    printerr(`${failures} check(s) failed`);
    imports.system.exit(1);
}
print('all checks passed');
