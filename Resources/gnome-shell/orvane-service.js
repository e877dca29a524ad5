// What Orvane's GNOME Shell extension does, shared by its two forms (the
// script form of GNOME 42-44 and the module form of 45 and later; each
// supplies Gio and wraps this in its own entry point). It answers Orvane on
// the session bus at /org/orvane/Shell: which window has focus and which
// input sources the Shell has, and activates one when asked. It keeps no
// state of its own beyond its signal connections, so turning it off and on
// again, or the Shell restarting, leaves nothing stale behind.

const ORVANE_PATH = '/org/orvane/Shell';
const ORVANE_INTERFACE = 'org.orvane.Shell1';
const ORVANE_XML = `<node>
  <interface name="org.orvane.Shell1">
    <!-- Shell app id ("org.gnome.TextEditor.desktop", "window:12" when it
         knows none), GTK application id, WM class, WM class instance,
         process id (0 when unknown), title, whether the window is X11's.
         All empty when no window has focus. -->
    <method name="GetFocus">
      <arg type="(ssssusb)" name="window" direction="out"/>
    </method>
    <signal name="FocusChanged">
      <arg type="(ssssusb)" name="window"/>
    </signal>
    <!-- The Shell's sources in its order: type ("xkb", "ibus"), id ("us",
         "de+nodeadkeys", "anthy"), display name. -->
    <method name="GetSources">
      <arg type="a(sss)" name="sources" direction="out"/>
    </method>
    <signal name="SourcesChanged"/>
    <!-- The current source: type and id, both empty when there is none. -->
    <method name="GetCurrentSource">
      <arg type="(ss)" name="source" direction="out"/>
    </method>
    <signal name="CurrentSourceChanged">
      <arg type="(ss)" name="source"/>
    </signal>
    <!-- False when the Shell has no such source. -->
    <method name="ActivateSource">
      <arg type="s" name="type" direction="in"/>
      <arg type="s" name="id" direction="in"/>
      <arg type="b" name="activated" direction="out"/>
    </method>
  </interface>
</node>`;

function orvaneText(value) {
    return typeof value === 'string' ? value : '';
}

// `shell` holds what the Shell offers: `display` (global.display),
// `tracker` (Shell.WindowTracker), `sources` (the input source manager) and
// `isX11(window)`.
class OrvaneService {
    constructor(shell) {
        this._shell = shell;
        this._exported = null;
        this._connections = [];
    }

    enable(connection) {
        this._exported = Gio.DBusExportedObject.wrapJSObject(ORVANE_XML, this);
        this._exported.export(connection, ORVANE_PATH);
        this._watch(this._shell.display, 'notify::focus-window', () => this._emit('FocusChanged', '(ssssusb)', this.GetFocus()));
        this._watch(this._shell.sources, 'sources-changed', () => this._emit('SourcesChanged', null, null));
        this._watch(this._shell.sources, 'current-source-changed',
            () => this._emit('CurrentSourceChanged', '(ss)', this.GetCurrentSource()));
    }

    disable() {
        for (const [object, id] of this._connections)
            object.disconnect(id);
        this._connections = [];
        if (this._exported)
            this._exported.unexport();
        this._exported = null;
    }

    GetFocus() {
        const window = this._shell.display.focus_window;
        if (!window)
            return ['', '', '', '', 0, '', false];
        const app = this._shell.tracker.get_window_app(window);
        const pid = window.get_pid();
        return [app ? orvaneText(app.get_id()) : '', orvaneText(window.get_gtk_application_id()),
            orvaneText(window.get_wm_class()), orvaneText(window.get_wm_class_instance()),
            pid > 0 ? pid : 0, orvaneText(window.get_title()), Boolean(this._shell.isX11(window))];
    }

    GetSources() {
        return this._sources().map(s => [orvaneText(s.type), orvaneText(s.id), orvaneText(s.displayName)]);
    }

    GetCurrentSource() {
        const current = this._shell.sources.currentSource;
        return current ? [orvaneText(current.type), orvaneText(current.id)] : ['', ''];
    }

    ActivateSource(type, id) {
        const source = this._sources().find(s => s.type === type && s.id === id);
        if (!source)
            return false;
        // Not interactive: a switch made for the person is no choice of
        // theirs, so the Shell's most-recently-used order stays as it was.
        source.activate(false);
        return true;
    }

    _sources() {
        const all = this._shell.sources.inputSources || {};
        return Object.keys(all).map(k => all[k]).sort((a, b) => a.index - b.index);
    }

    _watch(object, signal, handler) {
        this._connections.push([object, object.connect(signal, handler)]);
    }

    // A signal's parameters are a tuple of its arguments, even of one.
    _emit(name, signature, value) {
        if (this._exported)
            this._exported.emit_signal(name, value === null ? null : new GLib.Variant(`(${signature})`, [value]));
    }
}
